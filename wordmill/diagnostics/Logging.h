#pragma once

#include <QLoggingCategory>

namespace wordmill {

// The library's logging categories. They record why something did not work
// where the library's result alone cannot say it: a malformed language file
// that was skipped, a load or save that failed, a resource that is missing.
// Warnings are on by default; applications and tests choose with the usual
// filter rules ("wordmill*.warning=false", QT_LOGGING_RULES).
//
// "wordmill": the engine, its settings, the language list and switching.
Q_DECLARE_LOGGING_CATEGORY(lcWordmill)
// "wordmill.file": reading and writing language files, imports and exports.
Q_DECLARE_LOGGING_CATEGORY(lcWordmillFile)
// "wordmill.cache": the compiled cache of loaded languages.
Q_DECLARE_LOGGING_CATEGORY(lcWordmillCache)
// "wordmill.client": the clients that put texts into a form's widgets.
Q_DECLARE_LOGGING_CATEGORY(lcWordmillClient)
// "wordmill.editor": the translation editor.
Q_DECLARE_LOGGING_CATEGORY(lcWordmillEditor)
// "wordmill.layout": texts that do not fit the room the window gives them.
Q_DECLARE_LOGGING_CATEGORY(lcWordmillLayout)

} // namespace wordmill
