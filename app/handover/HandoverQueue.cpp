/*
 * Holds requests first in, first out, with paths as the running total of their documents; add,
 * takeNext and clear must change both together.
 */
#include "app/handover/HandoverQueue.h"

#include <utility>

bool HandoverQueue::hasRoomFor(const handoverMessage::SHandover& request) const
{
    if (request.paths.empty())
        return true;
    // The unsigned subtraction cannot wrap, because add passes this check before raising paths,
    // which therefore stays within kMaxPaths.
    return waiting.size() < kMaxRequests && request.paths.size() <= kMaxPaths - paths;
}

bool HandoverQueue::add(const handoverMessage::SHandover& request)
{
    if (!hasRoomFor(request))
        return false;
    if (request.paths.empty())
        return true;
    waiting.push_back(request);
    paths += request.paths.size();
    return true;
}

handoverMessage::SHandover HandoverQueue::takeNext()
{
    handoverMessage::SHandover next = std::move(waiting.front());
    waiting.pop_front();
    paths -= next.paths.size();
    return next;
}

void HandoverQueue::clear()
{
    waiting.clear();
    paths = 0;
}
