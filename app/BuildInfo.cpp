/*
 * Gives the version text set by the TWINFALL_VERSION macro.
 */
#include "app/BuildInfo.h"

const char* TwinfallVersion() { return TWINFALL_VERSION; }
