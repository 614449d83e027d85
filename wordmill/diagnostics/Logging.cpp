/*
 * Defines the declared categories. Each one logs warnings and more severe messages unless filter
 * rules override it.
 */
#include "Logging.h"

namespace wordmill {

Q_LOGGING_CATEGORY(lcWordmill, "wordmill", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWordmillFile, "wordmill.file", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWordmillCache, "wordmill.cache", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWordmillClient, "wordmill.client", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWordmillEditor, "wordmill.editor", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWordmillLayout, "wordmill.layout", QtWarningMsg)

} // namespace wordmill
