// One visitor's connection as the event loop sees it, whatever its protocol.
#pragma once

#include <optional>
#include <utility>

#include "console/interfaces/Clock.h"
#include "server/Poller.h"

namespace morrowg1::server {

// Told by the poll when its socket is ready.
class Connection : public PollTarget {
  public:
    // After every poll: runs the visitor's intro when due, moves their
    // bytes, and watches their limits.
    virtual void service(console::TimePoint now) = 0;
    // When service must run again at the latest; none: only when something
    // arrives.
    virtual std::optional<console::TimePoint> nextDeadline() const = 0;
    // The server stops: the intro ends and the visitor is told goodbye.
    virtual void stop() = 0;
    // Everything is said and the connection can go.
    virtual bool done() const = 0;

    // Whether something arrived for it since the last look: only those and
    // the ones whose deadline came are serviced after a poll.
    bool takeTouched() { return std::exchange(touched_, false); }

  protected:
    void touch() { touched_ = true; }

  private:
    bool touched_ = true;
};

}  // namespace morrowg1::server
