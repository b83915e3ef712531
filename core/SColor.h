#pragma once
// 32-bit ARGB colour and its four-float form. Channels convert 0..255 to 0..1
// by multiplying by 0.003921569 and back by multiplying by 255 and truncating;
// every byte value survives the round trip.
#include "core/kelMath.h"
#include "core/kelTypes.h"

namespace kel {
namespace video {

class SColor {
public:
    // Left unset on purpose: every user assigns a value.
    SColor() {}
    SColor(u32 a, u32 r, u32 g, u32 b) { set(a, r, g, b); }
    SColor(u32 packed) : color(packed) {}

    SColor& operator=(u32 packed)
    {
        color = packed;
        return *this;
    }

    void set(u32 a, u32 r, u32 g, u32 b)
    {
        color = ((a & 0xff) << 24) | ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff);
    }

    u32 getAlpha() const { return color >> 24; }
    u32 getRed() const { return (color >> 16) & 0xff; }
    u32 getGreen() const { return (color >> 8) & 0xff; }
    u32 getBlue() const { return color & 0xff; }

    void setAlpha(u32 a) { color = ((a & 0xff) << 24) | (color & 0x00ffffff); }
    void setRed(u32 r) { color = ((r & 0xff) << 16) | (color & 0xff00ffff); }
    void setGreen(u32 g) { color = ((g & 0xff) << 8) | (color & 0xffff00ff); }
    void setBlue(u32 b) { color = (b & 0xff) | (color & 0xffffff00); }

    u32 getValue() const { return color; }

    bool operator==(const SColor& other) const { return color == other.color; }
    bool operator!=(const SColor& other) const { return color != other.color; }

    f32 getLuminance() const
    {
        return (0.3f * static_cast<f32>(getRed()) + 0.59f * static_cast<f32>(getGreen())) +
               0.11f * static_cast<f32>(getBlue());
    }

    u32 getAverage() const { return (getRed() + getGreen() + getBlue()) / 3; }

    // d = 1 gives this colour, d = 0 the other.
    SColor getInterpolated(const SColor& other, f32 d) const
    {
        d = core::clamp(d, 0.0f, 1.0f);
        const f32 inv = 1.0f - d;
        return SColor(mix(other.getAlpha(), getAlpha(), inv, d), mix(other.getRed(), getRed(), inv, d),
                      mix(other.getGreen(), getGreen(), inv, d), mix(other.getBlue(), getBlue(), inv, d));
    }

    u32 color;

private:
    static u32 mix(u32 otherChannel, u32 ownChannel, f32 inv, f32 d)
    {
        return static_cast<u32>(static_cast<f32>(otherChannel) * inv + static_cast<f32>(ownChannel) * d);
    }
};

class SColorf {
public:
    // Multiplier from a byte channel to 0..1 (bits 0x3B808081).
    static constexpr f32 kByteToUnit = 0.003921569f;

    SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}
    SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    SColorf(SColor c) { setFromSColor(c); }

    void set(f32 red, f32 green, f32 blue, f32 alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }

    void setFromSColor(SColor c)
    {
        r = static_cast<f32>(c.getRed()) * kByteToUnit;
        g = static_cast<f32>(c.getGreen()) * kByteToUnit;
        b = static_cast<f32>(c.getBlue()) * kByteToUnit;
        a = static_cast<f32>(c.getAlpha()) * kByteToUnit;
    }

    // Each channel times 255, truncated toward zero and cut to 8 bits, so 1.5
    // becomes 126. Only NaN and values beyond the int range are pinned
    // (to 0 and to the range's ends).
    SColor toSColor() const { return SColor(toByte(a), toByte(r), toByte(g), toByte(b)); }

    f32 getRed() const { return r; }
    f32 getGreen() const { return g; }
    f32 getBlue() const { return b; }
    f32 getAlpha() const { return a; }

    bool operator==(const SColorf& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const SColorf& other) const { return !(*this == other); }

    SColorf operator+(const SColorf& o) const { return SColorf(r + o.r, g + o.g, b + o.b, a + o.a); }
    SColorf operator-(const SColorf& o) const { return SColorf(r - o.r, g - o.g, b - o.b, a - o.a); }
    SColorf operator*(f32 s) const { return SColorf(r * s, g * s, b * s, a * s); }
    SColorf operator/(f32 s) const { return SColorf(r / s, g / s, b / s, a / s); }

    f32 r;
    f32 g;
    f32 b;
    f32 a;

private:
    static u32 toByte(f32 channel) { return static_cast<u32>(core::saturatingToS32(channel * 255.0f)); }
};

} // namespace video
} // namespace kel
