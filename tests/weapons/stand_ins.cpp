#include "level/wallet_stand_in.inc"
