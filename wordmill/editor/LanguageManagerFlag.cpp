// The editor window's flag picture and its messages.

#include "LanguageManager.h"

#include <wordmill/controls/FlagImage_p.h>
#include <wordmill/controls/MessageBox.h>
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/format/FlagBuffer.h>

#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace wordmill {

void TLanguageManager::ShowMessage(int Icon, const QString &Text)
{
    wordmill::ShowMessage(this, Text, windowTitle(), QMessageBox::Icon(Icon));
}

void TLanguageManager::FlagImageMouseDown(Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton) {
        if (OpenPictureDialog()->exec() != QDialog::Accepted ||
            OpenPictureDialog()->selectedFiles().isEmpty())
            return;
        QImageReader reader(OpenPictureDialog()->selectedFiles().constFirst());
        const QImage picture = reader.read();
        if (picture.isNull()) {
            // Nothing changes: neither the flag nor the language.
            ShowMessage(QMessageBox::Critical, reader.fileName() + u"\n"_s + reader.errorString());
            return;
        }
        fFlag = FitFlagImage(picture);
        StoreFlagImage();
        ShowFlag(fFlag);
        LangModify = true;
        return;
    }
    if (!AskQuestion(this, Lex(FormLexiconItem::RemoveFlagQuestion), windowTitle()))
        return;
    ShowFlag(QImage());
    ClearFlagBuffer();
    LangModify = true;
}

void TLanguageManager::StoreFlagImage()
{
    // The buffer is emptied first: bytes of a longer earlier picture must
    // not stay behind the new one.
    ClearFlagBuffer();
    const QByteArray bitmap = EncodeFlagBitmap(fFlag);
    QBuffer &buffer = FlagIconBuffer();
    if (bitmap.isEmpty() || buffer.write(bitmap) != bitmap.size()) {
        ClearFlagBuffer();
        return;
    }
    buffer.seek(0);
}

} // namespace wordmill
