#pragma once

#include <wordmill/engine/High.h>
#include <wordmill/text/Other.h>
