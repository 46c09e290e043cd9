#include "geodata/Projektionstabellen.h"

TWinkelTabelle WinkelTabelle;
TWGTabelle WGTabelle;
