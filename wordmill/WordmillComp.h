#pragma once

// The engine component placed on forms, the per-form client, the language
// selectors and the widget side of the library.
#include <wordmill/controls/ActivationWatcher.h>
#include <wordmill/controls/Form.h>
#include <wordmill/widgets/LangCombo.h>
#include <wordmill/widgets/LangFlag.h>
#include <wordmill/widgets/LangFlagsCombo.h>
#include <wordmill/widgets/WidgetFormReader.h>
#include <wordmill/widgets/WordmillClient.h>
#include <wordmill/widgets/WordmillEngine.h>
