#include "level/stand_ins.inc"
