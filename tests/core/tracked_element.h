#pragma once
// Element type that counts live copies and notices destroying or copying a
// dead object, so container lifetime faults show up without a sanitizer.
#include <string>

struct Tracked {
    static int live;
    static int faults;
    static constexpr unsigned kAlive = 0xA11CEu;
    static constexpr unsigned kDead = 0xDEADu;

    Tracked(int v = 0) : value(v), text("value " + std::to_string(v)) { ++live; }
    Tracked(const Tracked& o) : value(o.value), text(o.text)
    {
        if (o.state != kAlive)
            ++faults;
        ++live;
    }
    Tracked& operator=(const Tracked& o)
    {
        if (o.state != kAlive || state != kAlive)
            ++faults;
        value = o.value;
        text = o.text;
        return *this;
    }
    ~Tracked()
    {
        if (state != kAlive)
            ++faults;
        state = kDead;
        --live;
    }
    bool operator==(const Tracked& o) const { return value == o.value; }
    bool operator<(const Tracked& o) const { return value < o.value; }

    static void reset()
    {
        live = 0;
        faults = 0;
    }

    int value;
    std::string text;
    unsigned state = kAlive;
};
