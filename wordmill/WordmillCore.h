#pragma once

// Components bound to an engine, lexicons, the client registry and the engine core.
#include <wordmill/components/Application.h>
#include <wordmill/components/Component.h>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/components/Form.h>
#include <wordmill/components/FormReader.h>
#include <wordmill/engine/DesignedLexicon.h>
#include <wordmill/engine/EditorColors.h>
#include <wordmill/engine/EditorTypes.h>
#include <wordmill/engine/HeadlessLangData.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/PropertySets.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/Spans.h>
#include <wordmill/engine/WordmillCPC.h>
#include <wordmill/engine/WordmillComponent.h>
#include <wordmill/engine/WordmillEngineCore.h>
