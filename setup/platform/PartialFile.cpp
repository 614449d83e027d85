/*
 * Keeps a download's bytes in "<target>.part" beside a three-line notes file (signature, URL path,
 * validator), so a later try can continue them. A try calls ResumableSize to learn how many bytes
 * may be continued, Begin to open the data for appending or from scratch, and Append for each
 * chunk. On success it calls Finish and then CommitTo; on failure it calls Keep or Discard. m_size
 * counts the bytes known to be written: Append cuts a torn write back to it, and Keep tests it.
 */
#include "platform/PartialFile.h"

#include "platform/BoundedFile.h"
#include "platform/SetupLog.h"

#include <QFileInfo>
#include <wordmill/format/SaveFile.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// First line of the notes; notes with any other first line are not read, so the kept bytes are not
// continued.
constexpr char InfoSignature[] = "corvane-partial-download 1";
constexpr qint64 MaxInfoSize = 8192;

} // namespace

PartialFile::PartialFile(const QString &target)
    : m_target(target), m_path(target + u".part"_s), m_infoPath(target + u".part-info"_s),
      m_file(m_path)
{
}

PartialFile::~PartialFile()
{
    Close();
}

void PartialFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
}

qint64 PartialFile::ResumableSize(const QString &urlPath, QString &validator)
{
    validator.clear();
    QByteArray info;
    QString error;
    // A missing, oversized or non-regular notes file gives 0, and the caller starts over.
    if (BoundedFile::ReadRegularFile(m_infoPath, MaxInfoSize, info, error) != BoundedFile::Read)
        return 0;
    const QList<QByteArray> lines = info.split('\n');
    // WriteInfo ends with a line break, so its content splits into four pieces; a URL path that
    // differs from the one asked, or an empty validator, gives 0.
    if (lines.size() < 3 || lines.at(0) != InfoSignature ||
        QString::fromUtf8(lines.at(1)) != urlPath || lines.at(2).isEmpty())
        return 0;
    // The data may be large; only its kind and size are asked here.
    const QFileInfo part(m_path);
    // A missing or empty part gives 0 even with good notes, so Begin is then called with offset 0
    // and truncates.
    if (!part.isFile() || part.size() <= 0)
        return 0;
    validator = QString::fromUtf8(lines.at(2));
    return part.size();
}

bool PartialFile::WriteInfo(const QString &urlPath, const QString &validator, QString &error)
{
    // For example "corvane-partial-download 1\n/data/crv/crvsetup.exe\n\"abc\"\n", saved through
    // SaveFileContents.
    const QByteArray content =
        QByteArray(InfoSignature) + '\n' + urlPath.toUtf8() + '\n' + validator.toUtf8() + '\n';
    error = wordmill::SaveFileContents(m_infoPath, content);
    return error.isEmpty();
}

bool PartialFile::Begin(qint64 offset, const QString &urlPath, const QString &validator,
                        QString &error)
{
    Close();
    // The notes first: kept bytes are only ever continued with the
    // validator they came with.
    QFile::remove(m_infoPath);
    // Unbuffered: every write reaches the system at once, so its failure
    // is seen with the system's reason.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (offset > 0 ? QIODevice::Append : QIODevice::Truncate);
    if (!m_file.open(mode)) {
        error = m_file.errorString();
        return false;
    }
    // The data opened for appending must still be exactly the size the caller read from
    // ResumableSize; otherwise the server's range would not line up with the kept bytes.
    if (offset > 0 && m_file.size() != offset) {
        error = u"the kept part of the download changed size"_s;
        Close();
        return false;
    }
    m_size = offset;
    // With no validator no notes are written, so ResumableSize later gives 0 and Keep removes the
    // data.
    m_resumable = !validator.isEmpty();
    if (m_resumable && !WriteInfo(urlPath, validator, error)) {
        Close();
        return false;
    }
    return true;
}

bool PartialFile::Append(QByteArrayView data, QString &error)
{
    const qint64 written = m_file.write(data.data(), data.size());
    // With Unbuffered, a short count means the system took only part of the chunk.
    if (written != data.size()) {
        error = m_file.errorString();
        // What did arrive is kept whole; a torn write is cut back.
        if (written > 0)
            m_file.resize(m_size);
        return false;
    }
    // m_size moves only after a complete write, so it is the length a cut-back returns to.
    m_size += written;
    return true;
}

bool PartialFile::Finish(QString &error)
{
    if (!m_file.isOpen()) {
        error = u"the download was not written"_s;
        return false;
    }
    if (!m_file.flush()) {
        error = m_file.errorString();
        Close();
        return false;
    }
#ifdef Q_OS_UNIX
    // The handle is only valid while the file is open, so the sync comes before Close.
    if (::fsync(m_file.handle()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        Close();
        return false;
    }
#endif
    Close();
    // Close can still record an error that the flush did not show.
    if (m_file.error() != QFileDevice::NoError) {
        error = m_file.errorString();
        return false;
    }
    return true;
}

void PartialFile::Discard()
{
    Close();
    QFile::remove(m_infoPath);
    QFile::remove(m_path);
    m_size = 0;
    m_resumable = false;
}

void PartialFile::Keep()
{
    Close();
    // Data without a validator, or with no bytes, cannot be continued, so both files go.
    if (!m_resumable || m_size == 0) {
        Discard();
        return;
    }
    qCInfo(lcSetup, "Kept %lld bytes of the download in %ls for a later try", m_size,
           qUtf16Printable(m_path));
}

bool PartialFile::CommitTo(QString &error)
{
    Close();
    // One step that replaces the earlier copy: there is never a moment
    // without a complete file under the target's name once there was one.
#ifdef Q_OS_WIN
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(m_path.utf16()),
                     reinterpret_cast<const wchar_t *>(m_target.utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = qt_error_string(int(GetLastError()));
        return false;
    }
#else
    // On failure the part and its notes stay as they are; the caller chooses Keep or Discard.
    if (std::rename(QFile::encodeName(m_path).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    // The notes are removed only after the rename, since they describe the part file, which no
    // longer exists under its own name.
    QFile::remove(m_infoPath);
    m_size = 0;
    m_resumable = false;
    return true;
}

} // namespace corvane
