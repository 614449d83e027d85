#include <wordmill/stores/Second.h>

#include <wordmill/stores/First.h>
