#include "level/stand_ins.inc"
#include "level/wallet_stand_in.inc"
