#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The text a second start hands to the running program, and the frame it
// travels in over the local socket.
//
// The text is the argument lines, each ended by CR LF, in UTF-8; an empty list
// travels as the single line "None". A message carries a kind (1 for a
// hand-over of arguments) and the text with a terminating NUL.
namespace ipc {

// The name the running program is known by (socket name).
inline constexpr char kInstanceName[] = "TORVISK SOFTWARE Quorvane Creator";

// Kind of a message holding the arguments of a second start.
inline constexpr quint32 kHandOverKind = 1;

// The longest payload accepted; anything larger is refused unread.
inline constexpr quint32 kMaxPayload = 4u * 1024u * 1024u;

// The hand-over text: every line followed by CR LF, "None" for an empty list.
QByteArray BuildHandOverText(const QStringList& lines);

// The lines of a received text: read up to the first NUL, split at CR LF; the
// empty rest after the final CR LF is not a line. Invalid UTF-8 becomes
// replacement characters.
QStringList ParseHandOverText(const QByteArray& text);

// True when the lines ask for nothing: no lines at all, or "None" first.
bool IsEmptyHandOver(const QStringList& lines);

// One message on the wire: "QCHO", kind (4 bytes, little endian), payload
// length (4 bytes, little endian), payload. The payload of a hand-over is its
// text followed by one NUL.
QByteArray EncodeMessage(quint32 kind, const QByteArray& payload);
QByteArray EncodeHandOver(const QStringList& lines);

// Collects the bytes of one message as they arrive.
class MessageReader {
public:
    enum class Status { NeedMore, Complete, Invalid };

    // Appends bytes; Complete once a whole message is there (bytes after it
    // are ignored), Invalid for a wrong header or a payload over the limit.
    Status Feed(const QByteArray& bytes);
    Status CurrentStatus() const { return m_status; }

    quint32 Kind() const { return m_kind; }
    const QByteArray& Payload() const { return m_payload; }

private:
    QByteArray m_buffer;
    Status m_status = Status::NeedMore;
    quint32 m_kind = 0;
    QByteArray m_payload;
};

// The byte the receiver answers once it has taken a message.
inline constexpr char kAckByte = 0x06;

} // namespace ipc
