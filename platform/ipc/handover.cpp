/*
 * Turns a list of argument lines into a framed byte message and back again. EncodeHandOver builds
 * the text, ends it with a NUL and has EncodeMessage put the header in front; on the receiving
 * side MessageReader gathers bytes until the frame is whole, and ParseHandOverText splits its
 * payload into lines.
 */
#include "platform/ipc/handover.h"

#include <QtEndian>

namespace ipc {

namespace {

constexpr char kMagic[4] = {'Q', 'C', 'H', 'O'};
constexpr int kHeaderSize = 12;

void AppendLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray BuildHandOverText(const QStringList& lines)
{
    const QStringList& used = lines.isEmpty() ? QStringList{QStringLiteral("None")} : lines;
    QByteArray text;
    for (const QString& line : used) {
        text += line.toUtf8();
        text += "\r\n";
    }
    return text;
}

QStringList ParseHandOverText(const QByteArray& text)
{
    QByteArray data = text;
    const qsizetype nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    QStringList lines;
    qsizetype start = 0;
    // For "a\r\nb\r\n" the breaks are found at 1 and 4, start moves to 3 and then 6, the size, and
    // the loop ends with two lines. A rest without CR LF still counts as a line.
    while (start < data.size()) {
        const qsizetype end = data.indexOf("\r\n", start);
        if (end < 0) {
            lines << QString::fromUtf8(data.mid(start));
            break;
        }
        lines << QString::fromUtf8(data.mid(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool IsEmptyHandOver(const QStringList& lines)
{
    return lines.isEmpty() || lines.first() == QLatin1String("None");
}

QByteArray EncodeMessage(quint32 kind, const QByteArray& payload)
{
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(kMagic, 4);
    AppendLe32(out, kind);
    AppendLe32(out, static_cast<quint32>(payload.size()));
    out += payload;
    return out;
}

QByteArray EncodeHandOver(const QStringList& lines)
{
    // An empty list gives 6 bytes of text, the NUL makes 7, and with the header the message has
    // 19.
    QByteArray payload = BuildHandOverText(lines);
    payload.append('\0');
    return EncodeMessage(kHandOverKind, payload);
}

MessageReader::Status MessageReader::Feed(const QByteArray& bytes)
{
    // Complete and Invalid are final: later bytes change neither the status nor the payload.
    if (m_status != Status::NeedMore)
        return m_status;
    m_buffer += bytes;
    // Checked from the fourth byte on, so a foreign stream is refused before its header is full.
    if (m_buffer.size() >= 4 && !m_buffer.startsWith(QByteArray(kMagic, 4)))
        return m_status = Status::Invalid;
    if (m_buffer.size() < kHeaderSize)
        return m_status;
    const quint32 length = qFromLittleEndian<quint32>(m_buffer.constData() + 8);
    if (length > kMaxPayload)
        return m_status = Status::Invalid;
    if (m_buffer.size() < kHeaderSize + qsizetype(length))
        return m_status;
    m_kind = qFromLittleEndian<quint32>(m_buffer.constData() + 4);
    m_payload = m_buffer.mid(kHeaderSize, length);
    m_buffer.clear();
    return m_status = Status::Complete;
}

} // namespace ipc
