#pragma once

// Controls of the library: the valued label and the message boxes.
#include <wordmill/controls/MessageBox.h>
#include <wordmill/controls/ValuedLabel.h>
