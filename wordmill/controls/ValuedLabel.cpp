/*
 * Keeps the four parts of a caption and rebuilds the label's text after every setter, so the shown
 * caption always matches the parts.
 */
#include "ValuedLabel.h"

namespace wordmill {

TValuedLabel::TValuedLabel(QWidget *parent) : QLabel(parent) {}

TValuedLabel::~TValuedLabel() = default;

void TValuedLabel::UpdateCaption()
{
    setText(fValueName + fValueSeparator + Space + fValue);
}

void TValuedLabel::SetValue(const QString &Value)
{
    fValue = Value;
    UpdateCaption();
}

void TValuedLabel::SetValueName(const QString &Value)
{
    fValueName = Value;
    UpdateCaption();
}

void TValuedLabel::SetValueSeparator(const QString &Value)
{
    fValueSeparator = Value;
    UpdateCaption();
}

void TValuedLabel::SetValueSpaces(quint8 Value)
{
    fValueSpaces = Value;
    // Space caches the blanks for UpdateCaption: a Value of 3 gives three blanks, and 0 gives an
    // empty string.
    Space = QString(Value, u' ');
    UpdateCaption();
}

} // namespace wordmill
