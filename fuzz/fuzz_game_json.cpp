// Fuzzes the game link's reading of the game's datagrams (GameDataLink::reportID)
// against a strict JSON reader written here, and the messages the console
// sends to the game, read back.
#include "comm/realtimerecord.h"
#include "fuzzsupport.h"
#include "game/gamedatalink.h"
#include "training/trainingtypes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Qt's JSON reader takes what JSON forbids inside strings: raw control
// characters (U+0000 to U+001F) and unknown escapes ("\\I" reads as "I"),
// and numbers without digits before or after the point (".5", "1.").
// With FUZZ_LENIENT=1 the strict reader below takes them too.
using fuzz::lenient;

// A strict reader of JSON text (RFC 8259) that keeps, of the top-level
// object, each key and, where the value is a string, that string. Keys and
// strings are kept as UTF-16 code units; a byte beyond ASCII becomes 0xFFFD,
// which is enough to compare them with ASCII texts.
class StrictJson
{
public:
    struct Member
    {
        std::u16string key;
        bool isString = false;
        std::u16string text;
    };

    explicit StrictJson(const QByteArray &text)
        : m_text(text)
    {
        skipSpace();
        m_valid = object(&m_members) && (skipSpace(), m_at == m_text.size());
    }

    bool isObject() const { return m_valid; }
    const std::vector<Member> &members() const { return m_members; }

private:
    static constexpr int MaxDepth = 512;

    bool more() const { return m_at < m_text.size(); }
    char peek() const { return m_text[m_at]; }

    void skipSpace()
    {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    bool take(char c)
    {
        if (!more() || peek() != c)
            return false;
        ++m_at;
        return true;
    }

    bool literal(const char *word)
    {
        for (; *word; ++word) {
            if (!take(*word))
                return false;
        }
        return true;
    }

    bool digits()
    {
        const int from = m_at;
        while (more() && peek() >= '0' && peek() <= '9')
            ++m_at;
        return m_at > from;
    }

    bool number()
    {
        if (lenient())
            return lenientNumber();
        take('-');
        if (take('0')) {
        } else if (!(more() && peek() >= '1' && peek() <= '9' && digits())) {
            return false;
        }
        if (take('.') && !digits())
            return false;
        return exponent();
    }

    // An optional exponent: "e" or "E", a sign, one digit at least.
    bool exponent()
    {
        if (!more() || (peek() != 'e' && peek() != 'E'))
            return true;
        ++m_at;
        if (!take('+'))
            take('-');
        return digits();
    }

    // Digits on either side of the point may be missing (".5", "1."), as Qt
    // takes them; one digit at least.
    bool lenientNumber()
    {
        take('-');
        bool any = digits();
        if (take('.'))
            any = digits() || any;
        if (!any)
            return false;
        return exponent();
    }

    bool hexDigit(int *value)
    {
        if (!more())
            return false;
        const char c = peek();
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        *value = *value * 16 + digit;
        ++m_at;
        return true;
    }

    bool string(std::u16string *out)
    {
        if (!take('"'))
            return false;
        for (;;) {
            if (!more())
                return false;
            const uint8_t c = uint8_t(peek());
            ++m_at;
            if (c == '"')
                return true;
            if (c < 0x20 && !lenient())
                return false;
            if (c >= 0x80) {
                out->push_back(0xFFFD);
                continue;
            }
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (!more())
                return false;
            const char e = peek();
            ++m_at;
            static const char escapes[] = "\"\\/bfnrt";
            static const char16_t meanings[] = u"\"\\/\b\f\n\r\t";
            if (const char *found = std::strchr(escapes, e); found && e) {
                out->push_back(meanings[found - escapes]);
            } else if (e == 'u') {
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    if (!hexDigit(&unit))
                        return false;
                }
                out->push_back(char16_t(unit));
            } else if (lenient()) {
                out->push_back(uint8_t(e) < 0x80 ? char16_t(e) : char16_t(0xFFFD));
            } else {
                return false;
            }
        }
    }

    bool value(int depth, Member *member)
    {
        if (depth > MaxDepth || !more())
            return false;
        switch (peek()) {
        case '{':
            return object(nullptr, depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            if (member)
                member->isString = true;
            return string(member ? &member->text : &m_scratch);
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    bool array(int depth)
    {
        take('[');
        skipSpace();
        if (take(']'))
            return true;
        for (;;) {
            skipSpace();
            if (!value(depth, nullptr))
                return false;
            skipSpace();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
        }
    }

    bool object(std::vector<Member> *members, int depth = 1)
    {
        if (!take('{'))
            return false;
        skipSpace();
        if (take('}'))
            return true;
        for (;;) {
            skipSpace();
            Member member;
            if (!string(&member.key))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            if (!value(depth, members ? &member : nullptr))
                return false;
            if (members)
                members->push_back(std::move(member));
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    const QByteArray m_text;
    int m_at = 0;
    bool m_valid = false;
    std::vector<Member> m_members;
    std::u16string m_scratch;
};

// The report the game's datagram carries by the strict reading: 3 or 4 for
// an object with one "MsgID" key whose value is the string "3" or "4".
int strictReport(const StrictJson &json)
{
    if (!json.isObject())
        return 0;
    int count = 0;
    const StrictJson::Member *msgID = nullptr;
    for (const StrictJson::Member &member : json.members()) {
        if (member.key == u"MsgID") {
            ++count;
            msgID = &member;
        }
    }
    if (count != 1 || !msgID->isString)
        return 0;
    return msgID->text == u"3" ? GameDataLink::MsgGameRunning : msgID->text == u"4" ? GameDataLink::MsgGameEnded : 0;
}

void checkReport(const QByteArray &datagram)
{
    const int id = GameDataLink::reportID(datagram);
    fuzz::check(id == 0 || id == GameDataLink::MsgGameRunning || id == GameDataLink::MsgGameEnded, "report range",
                datagram);
    if (id == 0)
        return;
    const StrictJson json(datagram);
    fuzz::check(json.isObject(), "a report is accepted only from a JSON object", datagram);
    fuzz::check(strictReport(json) == id, "the report is the one MsgID string", datagram);
    // The accepted record, written out again, reads the same.
    const QByteArray rewritten = QJsonDocument::fromJson(datagram).toJson(QJsonDocument::Compact);
    fuzz::check(GameDataLink::reportID(rewritten) == id, "an accepted report round-trips", datagram);
    fuzz::check(GameDataLink::reportID(QJsonDocument::fromJson(datagram).toJson(QJsonDocument::Indented)) == id,
                "an accepted report round-trips indented", datagram);
}

// A strictly valid object with one MsgID "3" or "4" in plain UTF-8 is read as
// that report (not checked when the reader is lenient).
void checkValidReportAccepted(const QByteArray &datagram)
{
    if (lenient() || QString::fromUtf8(datagram).toUtf8() != datagram || datagram.contains("\\u") || datagram.size() > 4096)
        return;
    const StrictJson json(datagram);
    const int expected = strictReport(json);
    if (expected != 0)
        fuzz::check(GameDataLink::reportID(datagram) == expected, "a valid report is read", datagram);
}

// What the console sends to the game reads back as the record it was made of.
void checkOutgoing(FuzzedDataProvider &provider)
{
    const QByteArray frame = QByteArray::fromStdString(provider.ConsumeBytesAsString(40));
    const RealTimeRecord record = RealTimeRecord::fromFrame(frame);
    const int trainPart = provider.ConsumeIntegralInRange<int>(0, 3);
    const bool started = provider.ConsumeBool();
    const int patientID = provider.ConsumeIntegral<int>();
    const int gameID = provider.ConsumeIntegralInRange<int>(0, 5);
    const int gameState = provider.ConsumeIntegralInRange<int>(0, 2);

    const ST_GameData data = GameDataLink::makeGameData(record, trainPart, started, patientID);
    const QByteArray message = GameDataLink::dataMessage(data, gameID);
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    auto share = [gameID](int percent) {
        const double scaled = percent * 0.7;
        return gameID == 1 || gameID == 2 ? std::min(scaled, 60.0) : scaled;
    };
    fuzz::check(StrictJson(message).isObject(), "the data message is a JSON object", message);
    fuzz::check(object.value("MsgID").toInt(-1) == 1 && object.value("ID").toInt() == patientID
                    && object.value("angle").toInt(-1) == data.angle && object.value("userName") == QString(""),
                "data message fields", message);
    fuzz::check(object.value("speed").toDouble() == double(data.speed), "data message speed", message);
    fuzz::check(object.value("forceLeft").toDouble() == share(data.forceLeft)
                    && object.value("forceRight").toDouble() == share(data.forceRight),
                "data message force shares", message);
    fuzz::check(object.value("steps").toInt() == 30 && object.value("calories").toInt() == 5, "fixed fields",
                message);
    fuzz::check(GameDataLink::reportID(message) == 0, "the console's data message is no report", message);

    const QByteArray state = GameDataLink::stateMessage(gameState);
    const QJsonObject stateObject = QJsonDocument::fromJson(state).object();
    fuzz::check(stateObject.value("MsgID").toInt() == 2 && stateObject.value("GameState").toInt(-1) == gameState,
                "state message fields", state);
    fuzz::check(GameDataLink::reportID(state) == 0, "the console's state message is no report", state);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    checkReport(datagram);
    checkValidReportAccepted(datagram);
    FuzzedDataProvider provider(data, size);
    checkOutgoing(provider);
    return 0;
}
