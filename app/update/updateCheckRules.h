#pragma once
// The window-free rules of the update check: when a check is due, which address
// it asks, and how the server's message becomes text for the panel.
//
// The schedule keeps the date of the last check as "day month year" and counts
// every month as 31 days and every year as 372, so an age is a plain difference
// of two day numbers. Stored text is outside input (anyone can edit the settings
// file): numbers are read with range checks, and a text that does not give a
// year blocks checks instead of starting them.
#include "core/kelString.h"
#include "core/kelTypes.h"

// A calendar date: day 1..31, month 1..12, four-digit year (stored values may be
// anything).
struct SCalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
};

// Today's date by the local clock.
SCalendarDate localDateToday();

// day + 31 * month + 372 * year, in 64 bits so that no stored number overflows.
kel::s64 updateCheckDayNumber(const SCalendarDate& date);

// The stored form of a date: "7 3 2021" for the 7th of March 2021.
kel::core::stringw formatUpdateCheckDate(const SCalendarDate& date);

// What the start-up does about the check.
struct SUpdateCheckDecision {
    bool due = false;        // ask the server in this run
    bool storeToday = false; // store today as the last-check date now
};

// The decision from the stored last-check date, today and the interval in days.
// Empty text: the first start; today is stored and nothing is checked. A text
// without a readable year counts as today: nothing is due and nothing is stored,
// so such a text blocks checks while it stays. Otherwise a check is due, and
// today is stored at once, unless the interval lies in 1..10 and the age in
// 0..interval. A date in the future is due.
SUpdateCheckDecision isUpdateCheckDue(const kel::core::stringw& storedDate, const SCalendarDate& today,
                                      int intervalDays);

// True when the endpoint may be asked: "https://" (letter case ignored) and a
// host after it, with no blank or control character anywhere. An empty value or
// any other scheme switches the check off.
bool isUsableUpdateEndpoint(const kel::core::stringw& endpoint);

// The request address: the endpoint (trailing "/" dropped), the path
// "/skemio/updatecheck.php" and "?version=" with the version followed by "linux",
// escaped for a query. Empty when the endpoint is not usable.
kel::core::stringc makeUpdateCheckUrl(const kel::core::stringw& endpoint, const char* version);

// The address the program asks: the "UpdateCheckEndpoint" preference (our own
// address when absent) and the build's version. Empty when checks are off.
kel::core::stringc updateCheckUrlFromPreferences();

// Every byte but ASCII letters, digits and "-._~" as "%XX" (upper-case hex).
kel::core::stringc escapeUrlQueryValue(const kel::core::stringc& value);

// The server's message as text for the panel: UTF-8 when the bytes are valid
// UTF-8, else one character per byte (Latin-1), so that nothing is lost or
// mangled into invalid text.
kel::core::stringw decodeUpdateMessage(const kel::core::stringc& message);
