#include "Command.h"
int RunPseudo(const QStringList &Arguments) { return ecError; }
