#pragma once

// Version of the build, for --version and analytics.
const char* TwinfallVersion();
