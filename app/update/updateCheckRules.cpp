/*
 * Turns a stored date text into a decision whether to ask, and an endpoint and version into the
 * address to ask. The schedule runs from parseStoredDate through updateCheckDayNumber to a
 * difference of day numbers; formatUpdateCheckDate writes the text that parseStoredDate reads
 * back, so both must keep the same field order. The address is built only after the endpoint has
 * passed its test. No state is shared, and storing the date is left to the caller.
 */
#include "app/update/updateCheckRules.h"

#include <climits>
#include <ctime>
#include <memory>

#include "app/programVersion.h"
#include "core/kelStringUtils.h"
#include "core/utfConvert.h"
#include "texts/preferences.h"

namespace {

bool isScanfBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

// Reads one decimal int as "%d" would, from text[at]: leading blanks, an optional
// sign, at least one digit. A number outside the int range does not parse (where
// the C library's behaviour would be undefined).
bool readInt(const kel::core::stringw& text, kel::u32& at, int& value)
{
    const kel::u32 size = text.size();
    while (at < size && isScanfBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < size && (text[at] == L'+' || text[at] == L'-'))
        negative = text[at++] == L'-';
    if (at >= size || text[at] < L'0' || text[at] > L'9')
        return false;
    long long magnitude = 0;
    bool inRange = true;
    for (; at < size && text[at] >= L'0' && text[at] <= L'9'; ++at) {
        // Growth stops once the limit is passed, so a digit run of any length cannot overflow the
        // 64-bit value, while the loop still consumes the remaining digits. Negative numbers reach
        // one further: -2147483648 parses, 2147483648 does not.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (text[at] - L'0');
        if (magnitude > (negative ? static_cast<long long>(INT_MAX) + 1 : static_cast<long long>(INT_MAX)))
            inRange = false;
    }
    if (!inRange)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// "day month year" as the format "%d %d %d" reads it: fields that do not parse,
// and every field after them, stay 0.
SCalendarDate parseStoredDate(const kel::core::stringw& text)
{
    // "7 3 2021" fills all three fields; "7.3.2021" gives day 7 and stops at the dot, leaving
    // month and year 0.
    SCalendarDate date;
    kel::u32 at = 0;
    int* fields[] = {&date.day, &date.month, &date.year};
    for (int* field : fields)
        if (!readInt(text, at, *field))
            break;
    return date;
}

// Only the text is lowered, and only A to Z, so the prefix must be given in lower case.
bool startsWithIgnoringCase(const kel::core::stringw& text, const wchar_t* prefix)
{
    kel::u32 i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size())
            return false;
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + 32);
        if (c != prefix[i])
            return false;
    }
    return true;
}

} // namespace

SCalendarDate localDateToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SCalendarDate today;
    today.day = local.tm_mday;
    today.month = local.tm_mon + 1;
    today.year = local.tm_year + 1900;
    return today;
}

kel::s64 updateCheckDayNumber(const SCalendarDate& date)
{
    // 7 3 2021 gives 7 + 93 + 751812 = 751912. The casts come before the multiplications, or a
    // large stored year would overflow int.
    return static_cast<kel::s64>(date.day) + 31 * static_cast<kel::s64>(date.month) +
           372 * static_cast<kel::s64>(date.year);
}

kel::core::stringw formatUpdateCheckDate(const SCalendarDate& date)
{
    kel::core::stringw text;
    text.appendNumber(date.day);
    text.append(L' ');
    text.appendNumber(date.month);
    text.append(L' ');
    text.appendNumber(date.year);
    return text;
}

SUpdateCheckDecision isUpdateCheckDue(const kel::core::stringw& storedDate, const SCalendarDate& today,
                                      int intervalDays)
{
    SUpdateCheckDecision decision;
    if (storedDate.empty()) {
        decision.storeToday = true;
        return decision;
    }
    SCalendarDate stored = parseStoredDate(storedDate);
    // Year 0 is what a text that broke off early leaves; taking today instead makes the age 0,
    // which lies within each usable interval.
    if (stored.year == 0)
        stored = today;
    const kel::s64 age = updateCheckDayNumber(today) - updateCheckDayNumber(stored);
    const bool intervalUsable = intervalDays >= 1 && intervalDays <= 10;
    // Both ends count: with interval 3, an age of 3 still waits and 4 is due. From 28 2 2021 to 1
    // 3 2021 the age is 94 - 90 = 4 without the common year part, though one day passed. An
    // interval outside 1..10 makes the check due whatever the age.
    if (intervalUsable && age >= 0 && age <= intervalDays)
        return decision;
    decision.due = true;
    decision.storeToday = true;
    return decision;
}

bool isUsableUpdateEndpoint(const kel::core::stringw& endpoint)
{
    static const wchar_t kScheme[] = L"https://";
    const kel::u32 schemeLength = sizeof(kScheme) / sizeof(kScheme[0]) - 1;
    // The prefix test ensures eight characters and the size test a ninth, so the index in the last
    // test stays in range; keep this order.
    if (!startsWithIgnoringCase(endpoint, kScheme) || endpoint.size() == schemeLength || endpoint[schemeLength] == L'/')
        return false;
    for (kel::u32 i = 0; i < endpoint.size(); ++i) {
        const kel::u32 c = static_cast<kel::u32>(endpoint[i]);
        if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            return false;
    }
    return true;
}

kel::core::stringc makeUpdateCheckUrl(const kel::core::stringw& endpoint, const char* version)
{
    if (!isUsableUpdateEndpoint(endpoint))
        return kel::core::stringc();
    kel::core::stringc url = kel::core::wideToUTF8(endpoint);
    while (url.size() > 0 && url[url.size() - 1] == '/')
        url = url.subString(0, static_cast<kel::s32>(url.size()) - 1);
    kel::core::stringc versionValue(version ? version : "");
    versionValue.append("linux");
    url.append("/skemio/updatecheck.php?version=");
    url.append(escapeUrlQueryValue(versionValue));
    return url;
}

kel::core::stringc updateCheckUrlFromPreferences()
{
    return makeUpdateCheckUrl(getUpdateCheckEndpoint(), getProgramVersion());
}

kel::core::stringc escapeUrlQueryValue(const kel::core::stringc& value)
{
    static const char kHex[] = "0123456789ABCDEF";
    kel::core::stringc escaped;
    escaped.reserve(value.size() * 3 + 1);
    for (kel::u32 i = 0; i < value.size(); ++i) {
        // Unsigned, because a byte from 0x80 up would be negative where char is signed and index
        // kHex out of range; 0xC3 gives "%C3".
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            escaped.append(static_cast<char>(c));
            continue;
        }
        escaped.append('%');
        escaped.append(kHex[c >> 4]);
        escaped.append(kHex[c & 0x0F]);
    }
    return escaped;
}

kel::core::stringw decodeUpdateMessage(const kel::core::stringc& message)
{
    const kel::u32 size = message.size();
    std::unique_ptr<wchar_t[]> units(new wchar_t[size + 1]);
    const char* source = message.c_str();
    wchar_t* target = units.get();
    // The conversion moves target forward, which gives the length afterwards. On failure its
    // partial output is dropped and the loop below starts again at the first byte, so a lone 0xE9
    // becomes U+00E9.
    if (kel::core::convertUTF8toUTF32(source, message.c_str() + size, target, units.get() + size,
                                      kel::core::EUTF_STRICT) == kel::core::EUTF_OK) {
        return kel::core::stringw(units.get(), static_cast<kel::u32>(target - units.get()));
    }
    kel::core::stringw latin1;
    latin1.reserve(size + 1);
    for (kel::u32 i = 0; i < size; ++i)
        latin1.append(static_cast<wchar_t>(static_cast<unsigned char>(message[i])));
    return latin1;
}
