#pragma once

// Text, field and file helpers and translation stores of the Wordmill library.

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/format/SaveFile.h>
#include <wordmill/stores/ComponentStructure.h>
#include <wordmill/stores/Descent.h>
#include <wordmill/stores/IndexedItems.h>
#include <wordmill/stores/ItemAddress.h>
#include <wordmill/stores/LangIDs.h>
#include <wordmill/stores/LangTranslation.h>
#include <wordmill/stores/LexiconData.h>
#include <wordmill/stores/LineID.h>
#include <wordmill/stores/NamedItems.h>
#include <wordmill/stores/NamedItemsList.h>
#include <wordmill/stores/PropertyNames.h>
#include <wordmill/stores/SmartLexiconData.h>
#include <wordmill/stores/StructLines.h>
#include <wordmill/text/ClassTable.h>
#include <wordmill/text/DisplayText.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/NamedObjectList.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/Paths.h>
#include <wordmill/text/PictureText.h>
#include <wordmill/text/TextHelpers.h>
#include <wordmill/text/TextLines.h>
#include <wordmill/text/WordList.h>
