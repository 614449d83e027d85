#pragma once

#include "../text/Other.h"
#include <wordmill/text/Low.h>
