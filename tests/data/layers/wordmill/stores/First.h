#pragma once

#include <wordmill/stores/Second.h>
