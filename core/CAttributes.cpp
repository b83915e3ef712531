/*
 * Holds an ordered list of named values of many types and finds them by name, by prehashed key or
 * by position. The values stand in one array and their name hashes in a parallel one; from
 * IndexThreshold values on, a hash table of positions, built by the first lookup that needs it,
 * serves the search. clearKeepingValues turns the values into spares, which the next fill takes
 * back place by place, so that both the objects and the table can serve again. Const lookups also
 * write to this shared state: they build the table and remember where names were found.
 */
#include "core/CAttributes.h"

#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "core/CAttributeImpl.h"
#include "core/CNumbersAttribute.h"

namespace kel {
namespace io {

namespace {

// Below this many values a scan of the name hashes beats keeping an index.
// Kept low: an index also tells keyed lookups that no name is held twice, so
// they may trust where their rank found its name the last time, and a reader
// refilling the set keeps its index over the refill (a text span's half dozen
// attributes come this way, thousands of times an open).
const u32 IndexThreshold = 4;

// FNV-1a over the name's bytes (as AttributeKey has it); also gives the length.
u32 hashName(const char* name, u32& length)
{
    // Start and step come from AttributeKey because findValue compares a key's hash directly with
    // the stored name hashes. The name must not be null; an empty one gives the start value and
    // length 0.
    u32 h = AttributeKey::kHashStart;
    const char* p = name;
    for (; *p; ++p)
        h = AttributeKey::hashStep(h, *p);
    length = static_cast<u32>(p - name);
    return h;
}

// Names are a few dozen bytes at most, compared a hundred thousand times and
// more an open of a large document: eight bytes at a time, with a last group
// overlapping the one before, inline, without a call.
bool nameEquals(const IAttribute* a, const char* name, u32 length)
{
    // Both sides must have the same length before any bytes are read, since the groups below run
    // to length on both of them.
    if (a->Name.size() != length)
        return false;
    const char* held = a->Name.c_str();
    // A name shorter than one group goes byte by byte: the overlapping last group would start
    // before its first byte.
    if (length < 8) {
        for (u32 i = 0; i < length; ++i) {
            if (held[i] != name[i])
                return false;
        }
        return true;
    }
    u64 x = 0;
    u64 y = 0;
    // Whole groups only. With length 13 this compares bytes 0 to 7 and stops, as a group at 8
    // would end at 16; the group after the loop then covers bytes 5 to 12. With length 8 the same
    // group is simply compared twice.
    for (u32 i = 0; i + 8 <= length; i += 8) {
        std::memcpy(&x, held + i, 8);
        std::memcpy(&y, name + i, 8);
        if (x != y)
            return false;
    }
    std::memcpy(&x, held + length - 8, 8);
    std::memcpy(&y, name + length - 8, 8);
    return x == y;
}

// The bit a name of that hash sets in NameBits (the hash's top six bits).
u64 nameBit(u32 hash)
{
    // The shift leaves a number from 0 to 63, so the result is one bit of the 64. A hash of
    // 0xFC000000 gives bit 63. Different names can share a bit, so a set bit means only that the
    // name may be there.
    return u64(1) << (hash >> 26);
}

// Keyed lookups whose place is remembered (see KeyGuesses): an element's
// reader asks for a few dozen keys; a set asked more often stays small.
const u32 MaxKeyGuesses = 64;

// Missing-name defaults that are not a plain constructor call.
core::matrix4 identityMatrix()
{
    core::matrix4 m;
    m.makeIdentity();
    return m;
}

// The plane given for a missing name passes through the origin with its normal along positive y.
core::plane3d<f32> missingPlane()
{
    core::plane3d<f32> p;
    p.normal = core::vector3d<f32>(0.0f, 1.0f, 0.0f);
    p.d = 0.0f;
    return p;
}

core::triangle3d<f32> missingTriangle()
{
    return core::triangle3d<f32>();
}

// Compares a narrow literal (bytes widened as unsigned values) with a wide value.
bool literalEquals(const char* literal, const wchar_t* value)
{
    // The widening goes through u8 so that a byte above 127 doesn't turn negative where char is
    // signed: byte 0xE9 is compared as 233. Inequality is tested before the end, so reaching zero
    // here means that both texts end together and a mere prefix doesn't match.
    for (;; ++literal, ++value) {
        const wchar_t c = static_cast<wchar_t>(static_cast<u8>(*literal));
        if (c != *value)
            return false;
        if (c == 0)
            return true;
    }
}

bool literalEquals(const wchar_t* literal, const wchar_t* value)
{
    for (;; ++literal, ++value) {
        if (*literal != *value)
            return false;
        if (*literal == 0)
            return true;
    }
}

// Finds the place of an enumeration value's text in the caller's list, which must end with a null
// pointer. The first equal literal wins. A missing value, a null list, a null text and a text not
// in the list all give -1. The type of T picks the literalEquals overload, so one body serves
// narrow and wide lists.
template <typename T>
s32 enumIndexIn(const IAttribute* a, const T* const* literals)
{
    if (!a || !literals)
        return -1;
    const wchar_t* value = a->getEnum();
    if (!value)
        return -1;
    for (s32 i = 0; literals[i]; ++i) {
        if (literalEquals(literals[i], value))
            return i;
    }
    return -1;
}

// Leaves out as it was when there is no value or it isn't an enumeration, so a caller can't tell
// that case from the result unless it emptied the list first.
void copyLiterals(const IAttribute* a, core::dynarray<core::string<wchar_t>>& out)
{
    if (!a || a->getType() != EAT_ENUM)
        return;
    if (const CEnumAttribute* e = dynamic_cast<const CEnumAttribute*>(a))
        out = e->Literals;
}

// Copies as much as fits and always ends the target with a zero once it has room for one.
// targetSize counts characters, not bytes: with 4, the text abcdef becomes abc and the zero.
template <typename T>
void copyInto(const core::string<T>& text, T* target, u32 targetSize)
{
    // A size of 0 has to leave here, because targetSize - 1 is unsigned and would wrap to a huge
    // limit.
    if (!target || targetSize == 0)
        return;
    u32 n = text.size();
    if (n > targetSize - 1)
        n = targetSize - 1;
    for (u32 i = 0; i < n; ++i)
        target[i] = text[i];
    target[n] = 0;
}

} // namespace

IAttributes* createAttributes()
{
    return new CAttributes();
}

CAttributes::CAttributes() = default;

// The pending flag is lowered before clear, since clear reaches the set through values().
CAttributes::~CAttributes()
{
    // Whatever is still pending goes unread.
    store.pending = false;
    clear();
}

void CAttributes::Store::unpack(const CAttributes& owner) const
{
    // The flag goes down before the unpacking starts, so it no longer reads as pending while
    // unpackPending fills the set. The const_cast is needed because a const getter can be what
    // sets this off.
    pending = false;
    const_cast<CAttributes&>(owner).unpackPending();
}

// ---- lookup

IAttribute* CAttributes::at(s32 index) const
{
    // A negative index is turned away before the cast to unsigned. The ...At methods rely on the
    // null this gives for an index outside the set.
    const Values& v = values();
    if (index < 0 || static_cast<u32>(index) >= v.Attributes.size())
        return nullptr;
    return v.Attributes[static_cast<u32>(index)];
}

// Gives the position of the first value with that name, or -1 for a null or unknown name. The
// position holds only until a value is removed, since removal moves the later ones down.
s32 CAttributes::lookupIndex(const char* name) const
{
    if (!name)
        return -1;
    Values& v = values();
    const u32 count = v.Attributes.size();
    if (count >= IndexThreshold)
        makeIndexValid(v);
    // Elements read their values mostly in the order they were written, and
    // often twice in a row (whether one exists, then its value): the last
    // match and the value after it are tried before the name is hashed. With
    // no name held twice, a match there is the only one. Names hold no zero
    // byte, so comparing up to the terminator compares them whole.
    if (v.IndexValid && !v.DuplicateNames) {
        // At most two positions are tried: with LastFound at 5 these are 5 and 6. LastFound may
        // point past the end after a removal or a clear, which the test against count covers.
        for (u32 p = v.LastFound; p < count && p <= v.LastFound + 1; ++p) {
            if (std::strcmp(v.Attributes[p]->Name.c_str(), name) == 0) {
                v.LastFound = p;
                return static_cast<s32>(p);
            }
        }
    }
    u32 length = 0;
    const u32 h = hashName(name, length);
    return lookupHashed(v, name, length, h);
}

// Finds a name whose hash and length are already known. From IndexThreshold values on, the index
// must be valid on entry; both callers see to that.
s32 CAttributes::lookupHashed(Values& v, const char* name, u32 length, u32 h)
{
    // A clear bit proves that no value has this name, so most of the work is spared for absent
    // names. The bits aren't taken back when a single value is removed, so a set one proves
    // nothing and the search goes on.
    if (!(v.NameBits & nameBit(h)))
        return -1;
    const u32 count = v.Attributes.size();
    if (count < IndexThreshold) {
        // Scanning upwards gives the first of several equal names, the same one the index would
        // give. LastFound isn't set here, as the hint is used only with a valid index.
        for (u32 i = 0; i < count; ++i) {
            if (v.NameHashes[i] == h && nameEquals(v.Attributes[i], name, length))
                return static_cast<s32>(i);
        }
        return -1;
    }
    // The number of slots is a power of two, so the mask does the work of a remainder. With 16
    // slots a hash of 0x2F starts at slot 15, and the next slot tried is 0.
    const u32 mask = v.IndexSlots.size() - 1;
    for (u32 slot = h & mask;; slot = (slot + 1) & mask) {
        // An empty slot ends the probing: had the name been inserted, it would have been placed no
        // later than here. The table is at most half full, so such a slot is always reached.
        const s32 position = v.IndexSlots[slot];
        if (position < 0)
            return -1;
        const u32 p = static_cast<u32>(position);
        // Slots hold positions only, so the hash and then the name are checked in the arrays.
        // Names with different hashes can meet in one run of slots.
        if (v.NameHashes[p] == h && nameEquals(v.Attributes[p], name, length)) {
            v.LastFound = p;
            return position;
        }
    }
}

IAttribute* CAttributes::lookup(const char* name) const
{
    const s32 i = lookupIndex(name);
    return i < 0 ? nullptr : values().Attributes[static_cast<u32>(i)];
}

void CAttributes::makeIndexValid(Values& v)
{
    if (v.IndexValid)
        return;
    // The table from before the clear fits again when every place was refilled by its own kept
    // value: append, removeAt and rebuildIndex each lower IndexReusable, and the count shows that
    // the refill is complete. DuplicateNames still belongs to that table and stays as it is.
    if (v.IndexReusable && v.Attributes.size() == v.ReusableCount) {
        v.IndexValid = true;
        return;
    }
    rebuildIndex(v);
}

void CAttributes::rebuildIndex(Values& v)
{
    // The old table is about to be overwritten, so it can no longer stand for the set it was kept
    // for.
    v.IndexReusable = false;
    const u32 count = v.Attributes.size();
    // At least 16 slots and at least twice as many as values, in powers of two. For 20 values the
    // count goes 16, 32, 64, since 32 is still below 40. This room is what lets probing end at an
    // empty slot.
    u32 slots = 16;
    while (slots < count * 2)
        slots *= 2;
    // A set cleared with its values kept fills the table it had.
    v.IndexSlots.setUsed(slots);
    for (u32 i = 0; i < slots; ++i)
        v.IndexSlots[i] = -1;
    v.IndexValid = true;
    v.DuplicateNames = false;
    // Going upwards makes the first of several equal names the one in the table.
    for (u32 i = 0; i < count; ++i)
        indexInsert(v, i);
}

// Adds a position unless an earlier one holds the same name (first match wins).
void CAttributes::indexInsert(Values& v, u32 position)
{
    const u32 mask = v.IndexSlots.size() - 1;
    const u32 h = v.NameHashes[position];
    const IAttribute* a = v.Attributes[position];
    for (u32 slot = h & mask;; slot = (slot + 1) & mask) {
        const s32 held = v.IndexSlots[slot];
        if (held < 0) {
            v.IndexSlots[slot] = static_cast<s32>(position);
            return;
        }
        const u32 p = static_cast<u32>(held);
        if (v.NameHashes[p] == h && nameEquals(v.Attributes[p], a->Name.c_str(), a->Name.size())) {
            // The later value stays in the set but gets no slot, so it is reached by position
            // only. The flag also switches off the remembered positions, which might otherwise
            // lead to the later one.
            v.DuplicateNames = true;
            return;
        }
    }
}

// Puts a new value at the end. The set takes over the reference that comes with the object: no
// grab is made here, and removal or clearing drops it. The object's own name is hashed, so it must
// already be set.
void CAttributes::append(IAttribute* attribute)
{
    // A value that is not a kept one taken back may change what the index held.
    values().IndexReusable = false;
    u32 length = 0;
    appendTaken(attribute, hashName(attribute->Name.c_str(), length));
}

// Inline: every add of a reader's set ends here.
inline void CAttributes::appendTaken(IAttribute* attribute, u32 hash)
{
    // The value and its hash are pushed together because both arrays are read by the same position
    // throughout.
    Values& v = values();
    v.Attributes.pushBack(attribute);
    v.NameHashes.pushBack(hash);
    v.NameBits |= nameBit(hash);
    if (v.IndexValid) {
        // Keeps the table at most half full. With 16 slots the ninth value makes 18, so the table
        // is only marked as out of date, and the next lookup that needs it builds one of 32.
        if (v.Attributes.size() * 2 > v.IndexSlots.size())
            v.IndexValid = false;
        else
            indexInsert(v, v.Attributes.size() - 1);
    }
}

// Takes back the kept value that stood at the place the next add will fill, if its type and name
// are the ones wanted, and gives its hash as well. On null the spare stays where it is and the
// caller makes a new value. A spare that is given out belongs to the caller, who must pass it to
// appendTaken or its reference is lost.
template <typename T>
T* CAttributes::takeSpare(const char* name, u32& hash)
{
    Values& v = values();
    const u32 position = v.Attributes.size();
    if (!name || position >= v.Spares.size())
        return nullptr;
    IAttribute* a = v.Spares[position];
    // The exact class is compared: a class derived from T would pass a dynamic_cast, yet it isn't
    // what the add would have created. A null entry is a spare already taken, or one that was
    // shared at the clear.
    if (!a || typeid(*a) != typeid(T))
        return nullptr;
    if (name == a->Name.c_str()) {
        // The caller passed the kept value's own name back (see nextKeptName).
        hash = v.SpareHashes[position];
    } else {
        u32 length = 0;
        hash = hashName(name, length);
        if (v.SpareHashes[position] != hash || !nameEquals(a, name, length))
            return nullptr;
    }
    // Emptying the slot hands over its reference; otherwise dropSpares would drop a value that the
    // set is using again.
    v.Spares[position] = nullptr;
    --v.SparesHeld;
    return static_cast<T*>(a);
}

// Like takeSpare but without a name: the caller answers for the next kept value being the one it
// means, and only the type is checked. The value is appended here at once under its old name and
// still holds its old content.
template <typename T>
T* CAttributes::takeNextKept()
{
    Values& v = values();
    const u32 position = v.Attributes.size();
    if (position >= v.Spares.size())
        return nullptr;
    IAttribute* a = v.Spares[position];
    if (!a || typeid(*a) != typeid(T))
        return nullptr;
    v.Spares[position] = nullptr;
    --v.SparesHeld;
    appendTaken(a, v.SpareHashes[position]);
    return static_cast<T*>(a);
}

// Each refill leaves the value as its add's kept path does (see addInt and the others).
template <typename T, typename Set>
bool CAttributes::refillWith(Set set)
{
    // The value is already in the set when its new content is written. False means that nothing
    // was changed, so the caller can still add the value by name.
    T* kept = takeNextKept<T>();
    if (kept)
        set(*kept);
    return kept != nullptr;
}

bool CAttributes::refillInt(s32 value)
{
    return refillWith<CIntAttribute>([value](CIntAttribute& kept) { kept.Value = value; });
}

bool CAttributes::refillFloat(f32 value)
{
    return refillWith<CFloatAttribute>([value](CFloatAttribute& kept) { kept.Value = value; });
}

bool CAttributes::refillBool(bool value)
{
    return refillWith<CBoolAttribute>([value](CBoolAttribute& kept) { kept.Value = value; });
}

bool CAttributes::refillColor(video::SColor value)
{
    // The color goes through SColorf, as in addColor. Naming CNumbersAttribute in the call picks
    // that class's setter directly, whatever a derived class overrides.
    return refillWith<CColorAttribute>(
        [value](CColorAttribute& kept) { kept.CNumbersAttribute::setColorf(video::SColorf(value)); });
}

bool CAttributes::refillPosition(const core::position2d<s32>& value)
{
    return refillWith<CPosition2DAttribute>(
        [&value](CPosition2DAttribute& kept) { kept.CNumbersAttribute::setPosition(value); });
}

bool CAttributes::refillVector3d(const core::vector3d<f32>& value)
{
    return refillWith<CVector3DAttribute>(
        [&value](CVector3DAttribute& kept) { kept.CNumbersAttribute::setVector3d(value); });
}

bool CAttributes::refillStringW(const wchar_t* value)
{
    // append adds behind what is there, so the old wide text has to go first. IsWide and the
    // narrow text are reset too, because a value of this class may have held a narrow string
    // before.
    return refillWith<CStringAttribute>([value](CStringAttribute& kept) {
        kept.IsWide = true;
        kept.Text = static_cast<const char*>(nullptr);
        kept.WideText = static_cast<const wchar_t*>(nullptr);
        kept.WideText.append(value);
    });
}

// Gives up the kept values that no add took back and empties both spare arrays. SparesHeld counts
// the entries that aren't null, so the loop ends with the last of them, or doesn't run at all.
void CAttributes::dropSpares(Values& v)
{
    // A set filled again with the same values took every spare back.
    for (u32 i = 0; v.SparesHeld > 0 && i < v.Spares.size(); ++i) {
        if (v.Spares[i]) {
            v.Spares[i]->drop();
            --v.SparesHeld;
        }
    }
    v.Spares.setUsed(0);
    v.SparesHeld = 0;
    v.SpareHashes.setUsed(0);
}

// The index must be within the set; callers take it from lookupIndex. Later values move down by
// one, so the positions in the table are wrong from here on and it has to be built anew.
void CAttributes::removeAt(u32 index)
{
    Values& v = values();
    IAttribute* a = v.Attributes[index];
    v.Attributes.erase(index);
    v.NameHashes.erase(index);
    v.IndexValid = false;
    v.IndexReusable = false;
    // Dropped last, when the arrays no longer hold the pointer, since this may destroy the value.
    a->drop();
}

// ---- general

u32 CAttributes::getAttributeCount() const
{
    return values().Attributes.size();
}

// The text belongs to the value, so the pointer is good only as long as the value and its name
// last. An index outside the set gives null.
const char* CAttributes::getAttributeName(s32 index) const
{
    const IAttribute* a = at(index);
    return a ? a->Name.c_str() : nullptr;
}

// EAT_UNKNOWN also stands for a missing name, and the text form below answers that case with
// unknown.
s32 CAttributes::getAttributeType(const char* name) const
{
    const IAttribute* a = lookup(name);
    return a ? a->getType() : EAT_UNKNOWN;
}

s32 CAttributes::getAttributeTypeAt(s32 index) const
{
    const IAttribute* a = at(index);
    return a ? a->getType() : EAT_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeString(const char* name) const
{
    const IAttribute* a = lookup(name);
    return a ? a->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeStringAt(s32 index) const
{
    const IAttribute* a = at(index);
    return a ? a->getTypeString() : L"unknown";
}

// In an indexed set this also leaves the position in LastFound, so reading the same name next
// finds it without hashing.
bool CAttributes::existsAttribute(const char* name) const
{
    return lookupIndex(name) >= 0;
}

s32 CAttributes::findAttribute(const char* name) const
{
    return lookupIndex(name);
}

const IAttribute* CAttributes::findValue(const char* name) const
{
    return lookup(name);
}

// Finds a value by a key that brings its hash and length. A set filled again is mostly asked for
// the same keys in the same order, so the place of the question in that order, its rank, leads to
// the position that answered it last time.
const IAttribute* CAttributes::findValue(const AttributeKey& key) const
{
    if (!key.getName())
        return nullptr;
    Values& v = values();
    // Counted before anything is known of the result, so a missing name uses up a rank as well and
    // the later questions keep theirs. Both clears set the count back to 0, but leave the guesses
    // standing for the next round.
    const u32 rank = v.KeyLookups++;
    // Tested before the index is made, so a name that is surely absent doesn't cause it to be
    // built.
    if (!(v.NameBits & nameBit(key.getHash())))
        return nullptr;
    const u32 count = v.Attributes.size();
    if (!v.IndexValid && count >= IndexThreshold)
        makeIndexValid(v);
    // This rank's guess, tried through the hashes the set holds: no string
    // is compared unless the hash matches. With no name held twice (which
    // the index knows), a match is the only one. Kept short and inline: an
    // open of a large document asks a hundred thousand keys, most of them
    // found right here.
    if (rank < v.KeyGuesses.size() && v.IndexValid && !v.DuplicateNames) {
        // If the third key was last found at position 5, rank 2 holds 5 and that value is tried
        // first. The guess may come from an earlier filling, so its range, hash and name are all
        // checked.
        const u32 guess = v.KeyGuesses[rank];
        if (guess < count && v.NameHashes[guess] == key.getHash()
            && nameEquals(v.Attributes[guess], key.getName(), key.getLength())) {
            v.LastFound = guess;
            return v.Attributes[guess];
        }
    }
    return findKeyedAfterGuess(v, key, rank);
}

// The slower way when the guess for this rank failed or there is none: first the last match and
// the one after it, then the full search. What it finds becomes the guess for the rank; a miss
// leaves the old guess as it is.
const IAttribute* CAttributes::findKeyedAfterGuess(Values& v, const AttributeKey& key, u32 rank)
{
    const u32 count = v.Attributes.size();
    // The hint as for a plain name (see lookupIndex).
    s32 i = -1;
    if (v.IndexValid && !v.DuplicateNames) {
        for (u32 p = v.LastFound; p < count && p <= v.LastFound + 1; ++p) {
            if (v.NameHashes[p] == key.getHash() && nameEquals(v.Attributes[p], key.getName(), key.getLength())) {
                i = static_cast<s32>(p);
                break;
            }
        }
    }
    if (i < 0)
        i = lookupHashed(v, key.getName(), key.getLength(), key.getHash());
    if (i < 0)
        return nullptr;
    v.LastFound = static_cast<u32>(i);
    if (rank < v.KeyGuesses.size()) {
        v.KeyGuesses[rank] = static_cast<u32>(i);
    } else if (rank < MaxKeyGuesses) {
        // Ranks passed over by misses get a filler, so that a guess stands at its own rank. With 2
        // guesses held and rank 5, three fillers go in at 2, 3 and 4. UINT32_MAX is never below
        // count, so a filler is not taken for a position. Ranks from MaxKeyGuesses on aren't
        // remembered.
        while (v.KeyGuesses.size() < rank)
            v.KeyGuesses.pushBack(UINT32_MAX);
        v.KeyGuesses.pushBack(static_cast<u32>(i));
    }
    return v.Attributes[static_cast<u32>(i)];
}

// Drops the values and the spares and empties the table. LastFound and KeyGuesses keep their
// numbers, which does no harm because each use checks them against the current count.
void CAttributes::clear()
{
    Values& v = values();
    for (u32 i = 0; i < v.Attributes.size(); ++i)
        v.Attributes[i]->drop();
    dropSpares(v);
    v.Attributes.clear();
    v.NameHashes.clear();
    v.IndexSlots.clear();
    v.Spares.clear();
    v.SpareHashes.clear();
    v.IndexValid = false;
    v.IndexReusable = false;
    v.NameBits = 0;
    v.KeyLookups = 0;
}

// Empties the set but keeps its values as spares for a refill. To callers it looks the same as
// clear: the count is 0 and no name is found.
void CAttributes::clearKeepingValues()
{
    Values& v = values();
    // Spares left from an earlier round must go before the swap, which would otherwise bring them
    // back as values of the set.
    dropSpares(v);
    // The values become the spares where they stand: the arrays are swapped,
    // so the emptied spare arrays take the next values without growing.
    v.Spares.swap(v.Attributes);
    v.SpareHashes.swap(v.NameHashes);
    for (u32 i = 0; i < v.Spares.size(); ++i) {
        IAttribute*& a = v.Spares[i];
        // A value someone else holds is theirs to keep as it is.
        if (a->getReferenceCount() != 1) {
            a->drop();
            a = nullptr;
        } else {
            ++v.SparesHeld;
        }
    }
    // The index stays good for a refill with the same names (see IndexReusable).
    v.IndexReusable = v.IndexValid || (v.IndexReusable && v.Spares.size() == v.ReusableCount);
    // Stored only now, because the line above still compares with the count of the clear before.
    // That line keeps the table usable through a round in which all values were refilled but no
    // lookup needed it.
    v.ReusableCount = v.Spares.size();
    // Must be false during the refill: appendTaken would otherwise insert into a table that still
    // holds the positions of the last filling.
    v.IndexValid = false;
    v.NameBits = 0;
    v.KeyLookups = 0;
}

// ---- int

void CAttributes::addInt(const char* name, s32 value)
{
    // takeSpare fills in the hash while it compares names, so the kept path doesn't hash a second
    // time. The other adds that reuse a value follow the same three steps: take the spare, write
    // the content, append it.
    u32 hash = 0;
    if (CIntAttribute* kept = takeSpare<CIntAttribute>(name, hash)) {
        kept->Value = value;
        appendTaken(kept, hash);
        return;
    }
    append(new CIntAttribute(name, value));
}

void CAttributes::setInt(const char* name, s32 value)
{
    // The lambda builds the object for a name the set doesn't hold. It captures by reference, so
    // it is good only while this call lasts; the other setters pass one in the same way.
    setValue(name, &IAttribute::setInt, value, [&] { return new CIntAttribute(name, value); });
}

s32 CAttributes::getInt(const char* name) const
{
    // The last argument is the answer for a missing name, so 0 alone doesn't tell a stored zero
    // from no value; existsAttribute does. The same holds for the defaults of the other getters.
    return getValue(name, &IAttribute::getInt, 0);
}

s32 CAttributes::getIntAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getInt, 0);
}

void CAttributes::setIntAt(s32 index, s32 value)
{
    setValueAt(index, &IAttribute::setInt, value);
}

// ---- float

void CAttributes::addFloat(const char* name, f32 value)
{
    u32 hash = 0;
    if (CFloatAttribute* kept = takeSpare<CFloatAttribute>(name, hash)) {
        kept->Value = value;
        appendTaken(kept, hash);
        return;
    }
    append(new CFloatAttribute(name, value));
}

void CAttributes::setFloat(const char* name, f32 value)
{
    setValue(name, &IAttribute::setFloat, value, [&] { return new CFloatAttribute(name, value); });
}

f32 CAttributes::getFloat(const char* name) const
{
    return getValue(name, &IAttribute::getFloat, 0.0f);
}

f32 CAttributes::getFloatAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getFloat, 0.0f);
}

void CAttributes::setFloatAt(s32 index, f32 value)
{
    setValueAt(index, &IAttribute::setFloat, value);
}

// ---- narrow string

void CAttributes::addString(const char* name, const char* value)
{
    // Narrow strings aren't taken from the spares. Going through append also lowers IndexReusable,
    // so a set with such a value builds its table anew after each refill. Adds after it can still
    // find their spares, as each looks only at its own position.
    append(new CStringAttribute(name, value));
}

void CAttributes::setString(const char* name, const char* value)
{
    // A null text removes the first value of that name and does nothing if there is none. Removal
    // shifts the positions of the values behind it.
    if (!value) {
        const s32 i = lookupIndex(name);
        if (i >= 0)
            removeAt(static_cast<u32>(i));
        return;
    }
    setValue(name, &IAttribute::setString, value, [&] { return new CStringAttribute(name, value); });
}

IAttributes::stringc CAttributes::getString(const char* name) const
{
    return getValue(name, &IAttribute::getString, stringc());
}

void CAttributes::getStringInto(const char* name, char* target, u32 targetSize) const
{
    // Works on a copy of the text, so the target gets an empty string when the name is missing and
    // a shortened one when it is too small.
    copyInto(getString(name), target, targetSize);
}

IAttributes::stringc CAttributes::getStringAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getString, stringc());
}

void CAttributes::setStringAt(s32 index, const char* value)
{
    setValueAt(index, &IAttribute::setString, value);
}

// ---- wide string

void CAttributes::addStringW(const char* name, const wchar_t* value)
{
    u32 hash = 0;
    if (CStringAttribute* kept = takeSpare<CStringAttribute>(name, hash)) {
        // What setStringW leaves, in the buffers the value had.
        kept->IsWide = true;
        kept->Text = static_cast<const char*>(nullptr);
        kept->WideText = static_cast<const wchar_t*>(nullptr);
        kept->WideText.append(value);
        appendTaken(kept, hash);
        return;
    }
    append(new CStringAttribute(name, value));
}

void CAttributes::setStringW(const char* name, const wchar_t* value)
{
    // Null removes the value, as in setString.
    if (!value) {
        const s32 i = lookupIndex(name);
        if (i >= 0)
            removeAt(static_cast<u32>(i));
        return;
    }
    setValue(name, &IAttribute::setStringW, value, [&] { return new CStringAttribute(name, value); });
}

IAttributes::stringw CAttributes::getStringW(const char* name) const
{
    return getValue(name, &IAttribute::getStringW, stringw());
}

void CAttributes::getStringWInto(const char* name, wchar_t* target, u32 targetSize) const
{
    copyInto(getStringW(name), target, targetSize);
}

IAttributes::stringw CAttributes::getStringWAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getStringW, stringw());
}

void CAttributes::setStringWAt(s32 index, const wchar_t* value)
{
    setValueAt(index, &IAttribute::setStringW, value);
}

// ---- binary

void CAttributes::addBinary(const char* name, const void* data, s32 dataSize)
{
    append(new CBinaryAttribute(name, data, dataSize));
}

void CAttributes::setBinary(const char* name, const void* data, s32 dataSize)
{
    // Written out because the setter takes the data and its size, two arguments where the other
    // setters pass one value.
    if (IAttribute* a = lookup(name))
        a->setBinary(data, dataSize);
    else
        append(new CBinaryAttribute(name, data, dataSize));
}

void CAttributes::getBinary(const char* name, void* outData, s32 maxSize) const
{
    // outData isn't written when the name is missing, and nothing reports it; a caller that needs
    // to know asks existsAttribute first.
    if (const IAttribute* a = lookup(name))
        a->getBinary(outData, maxSize);
}

void CAttributes::getBinaryAt(s32 index, void* outData, s32 maxSize) const
{
    if (const IAttribute* a = at(index))
        a->getBinary(outData, maxSize);
}

void CAttributes::setBinaryAt(s32 index, const void* data, s32 dataSize)
{
    if (IAttribute* a = at(index))
        a->setBinary(data, dataSize);
}

// ---- list of wide strings

void CAttributes::addStringWArray(const char* name, const stringw_list& value)
{
    append(new CStringWArrayAttribute(name, value));
}

void CAttributes::setStringWArray(const char* name, const stringw_list& value)
{
    // The whole list is passed on as one value; single entries can't be changed from here.
    setValue(name, &IAttribute::setStringWArray, value,
             [&] { return new CStringWArrayAttribute(name, value); });
}

IAttributes::stringw_list CAttributes::getStringWArray(const char* name) const
{
    return getValue(name, &IAttribute::getStringWArray, stringw_list());
}

IAttributes::stringw_list CAttributes::getStringWArrayAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getStringWArray, stringw_list());
}

void CAttributes::setStringWArrayAt(s32 index, const stringw_list& value)
{
    setValueAt(index, &IAttribute::setStringWArray, value);
}

// ---- bool

void CAttributes::addBool(const char* name, bool value)
{
    u32 hash = 0;
    if (CBoolAttribute* kept = takeSpare<CBoolAttribute>(name, hash)) {
        kept->Value = value;
        appendTaken(kept, hash);
        return;
    }
    append(new CBoolAttribute(name, value));
}

void CAttributes::setBool(const char* name, bool value)
{
    setValue(name, &IAttribute::setBool, value, [&] { return new CBoolAttribute(name, value); });
}

bool CAttributes::getBool(const char* name) const
{
    return getValue(name, &IAttribute::getBool, false);
}

bool CAttributes::getBoolAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getBool, false);
}

void CAttributes::setBoolAt(s32 index, bool value)
{
    setValueAt(index, &IAttribute::setBool, value);
}

// ---- enumeration

void CAttributes::addEnum(const char* name, s32 literalIndex, const wchar_t* const* literals)
{
    // The value is appended first and then given its index through setInt. append puts it last, so
    // getLast is this very value, even if an earlier one has the same name.
    addEnum(name, L"", literals);
    values().Attributes.getLast()->setInt(literalIndex);
}

void CAttributes::addEnum(const char* name, const char* value, const wchar_t* const* literals)
{
    // The widened text must live until addEnum returns, which is why it has a name of its own
    // here.
    const stringw wide(value);
    addEnum(name, wide.c_str(), literals);
}

void CAttributes::addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals)
{
    append(new CEnumAttribute(name, value, literals));
}

void CAttributes::addEnum(const char* name, const char* value, const char* const* literals)
{
    append(new CEnumAttribute(name, value, literals));
}

void CAttributes::addEnum(const char* name, s32 literalIndex, const char* const* literals)
{
    addEnum(name, "", literals);
    values().Attributes.getLast()->setInt(literalIndex);
}

void CAttributes::setEnum(const char* name, const wchar_t* value, const wchar_t* const* literals)
{
    // An existing value gets the new list of literals along with the text, not the text alone.
    if (IAttribute* a = lookup(name))
        a->setEnum(value, literals);
    else
        addEnum(name, value, literals);
}

const wchar_t* CAttributes::getEnum(const char* name) const
{
    const IAttribute* a = lookup(name);
    return a ? a->getEnum() : nullptr;
}

s32 CAttributes::getEnumIndex(const char* name, const char* const* literals) const
{
    // The result counts in the list passed here, not in the one stored with the value. With the
    // literals a, b and a null, a value of b gives 1.
    return enumIndexIn(lookup(name), literals);
}

s32 CAttributes::getEnumIndex(const char* name, const wchar_t* const* literals) const
{
    return enumIndexIn(lookup(name), literals);
}

s32 CAttributes::getEnumIndexAt(s32 index, const char* const* literals) const
{
    return enumIndexIn(at(index), literals);
}

const wchar_t* CAttributes::getEnumAt(s32 index) const
{
    // Null stands for an index outside the set.
    const IAttribute* a = at(index);
    return a ? a->getEnum() : nullptr;
}

void CAttributes::getEnumLiterals(const char* name, stringw_list& outLiterals) const
{
    copyLiterals(lookup(name), outLiterals);
}

void CAttributes::getEnumLiteralsAt(s32 index, stringw_list& outLiterals) const
{
    copyLiterals(at(index), outLiterals);
}

void CAttributes::setEnumAt(s32 index, const wchar_t* value, const wchar_t* const* literals)
{
    if (IAttribute* a = at(index))
        a->setEnum(value, literals);
}

// ---- color

void CAttributes::addColor(const char* name, video::SColor value)
{
    // The color is stored as an SColorf on both paths, so a reused value and a new one hold the
    // same numbers.
    u32 hash = 0;
    if (CColorAttribute* kept = takeSpare<CColorAttribute>(name, hash)) {
        // The constructor's own setter: it clears every number first.
        kept->CNumbersAttribute::setColorf(video::SColorf(value));
        appendTaken(kept, hash);
        return;
    }
    append(new CColorAttribute(name, video::SColorf(value)));
}

void CAttributes::setColor(const char* name, video::SColor value)
{
    setValue(name, &IAttribute::setColor, value,
             [&] { return new CColorAttribute(name, video::SColorf(value)); });
}

video::SColor CAttributes::getColor(const char* name) const
{
    return getValue(name, &IAttribute::getColor, video::SColor(0u));
}

video::SColor CAttributes::getColorAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getColor, video::SColor(0u));
}

void CAttributes::setColorAt(s32 index, video::SColor value)
{
    setValueAt(index, &IAttribute::setColor, value);
}

// ---- colorf

void CAttributes::addColorf(const char* name, const video::SColorf& value)
{
    u32 hash = 0;
    if (CColorfAttribute* kept = takeSpare<CColorfAttribute>(name, hash)) {
        kept->CNumbersAttribute::setColorf(value);
        appendTaken(kept, hash);
        return;
    }
    append(new CColorfAttribute(name, value));
}

void CAttributes::setColorf(const char* name, const video::SColorf& value)
{
    setValue(name, &IAttribute::setColorf, value, [&] { return new CColorfAttribute(name, value); });
}

video::SColorf CAttributes::getColorf(const char* name) const
{
    // The missing-name default has 1 as its fourth number, while getColor's default is built from
    // a plain 0, so the two answer differently for the same missing name.
    return getValue(name, &IAttribute::getColorf, video::SColorf(0.0f, 0.0f, 0.0f, 1.0f));
}

video::SColorf CAttributes::getColorfAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getColorf, video::SColorf(0.0f, 0.0f, 0.0f, 1.0f));
}

void CAttributes::setColorfAt(s32 index, const video::SColorf& value)
{
    setValueAt(index, &IAttribute::setColorf, value);
}

// ---- vector3d

void CAttributes::addVector3d(const char* name, const core::vector3d<f32>& value)
{
    u32 hash = 0;
    if (CVector3DAttribute* kept = takeSpare<CVector3DAttribute>(name, hash)) {
        kept->CNumbersAttribute::setVector3d(value);
        appendTaken(kept, hash);
        return;
    }
    append(new CVector3DAttribute(name, value));
}

void CAttributes::setVector3d(const char* name, const core::vector3d<f32>& value)
{
    setValue(name, &IAttribute::setVector3d, value, [&] { return new CVector3DAttribute(name, value); });
}

core::vector3d<f32> CAttributes::getVector3d(const char* name) const
{
    return getValue(name, &IAttribute::getVector3d, core::vector3d<f32>(0.0f, 0.0f, 0.0f));
}

core::vector3d<f32> CAttributes::getVector3dAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getVector3d, core::vector3d<f32>(0.0f, 0.0f, 0.0f));
}

void CAttributes::setVector3dAt(s32 index, const core::vector3d<f32>& value)
{
    setValueAt(index, &IAttribute::setVector3d, value);
}

// ---- position

void CAttributes::addPosition(const char* name, const core::position2d<s32>& value)
{
    // A position is kept by the same base class of numbers as colors and vectors; the exact type
    // test in takeSpare keeps one from being reused as the other.
    u32 hash = 0;
    if (CPosition2DAttribute* kept = takeSpare<CPosition2DAttribute>(name, hash)) {
        kept->CNumbersAttribute::setPosition(value);
        appendTaken(kept, hash);
        return;
    }
    append(new CPosition2DAttribute(name, value));
}

void CAttributes::setPosition(const char* name, const core::position2d<s32>& value)
{
    setValue(name, &IAttribute::setPosition, value, [&] { return new CPosition2DAttribute(name, value); });
}

core::position2d<s32> CAttributes::getPosition(const char* name) const
{
    return getValue(name, &IAttribute::getPosition, core::position2d<s32>(0, 0));
}

core::position2d<s32> CAttributes::getPositionAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getPosition, core::position2d<s32>(0, 0));
}

void CAttributes::setPositionAt(s32 index, const core::position2d<s32>& value)
{
    setValueAt(index, &IAttribute::setPosition, value);
}

// ---- rect

void CAttributes::addRect(const char* name, const core::rect<s32>& value)
{
    u32 hash = 0;
    if (CRectAttribute* kept = takeSpare<CRectAttribute>(name, hash)) {
        kept->CNumbersAttribute::setRect(value);
        appendTaken(kept, hash);
        return;
    }
    append(new CRectAttribute(name, value));
}

void CAttributes::setRect(const char* name, const core::rect<s32>& value)
{
    setValue(name, &IAttribute::setRect, value, [&] { return new CRectAttribute(name, value); });
}

core::rect<s32> CAttributes::getRect(const char* name) const
{
    return getValue(name, &IAttribute::getRect, core::rect<s32>(0, 0, 0, 0));
}

core::rect<s32> CAttributes::getRectAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getRect, core::rect<s32>(0, 0, 0, 0));
}

void CAttributes::setRectAt(s32 index, const core::rect<s32>& value)
{
    setValueAt(index, &IAttribute::setRect, value);
}

// ---- matrix

void CAttributes::addMatrix(const char* name, const core::matrix4& value)
{
    // Matrices and the kinds after them are made new on each add, so adding one also rules out
    // using the old table again.
    append(new CMatrixAttribute(name, value));
}

void CAttributes::setMatrix(const char* name, const core::matrix4& value)
{
    setValue(name, &IAttribute::setMatrix, value, [&] { return new CMatrixAttribute(name, value); });
}

core::matrix4 CAttributes::getMatrix(const char* name) const
{
    // Written out so that the identity is built only when the name is missing; a default passed to
    // getValue is made on every call.
    if (const IAttribute* a = lookup(name))
        return a->getMatrix();
    return identityMatrix();
}

core::matrix4 CAttributes::getMatrixAt(s32 index) const
{
    if (const IAttribute* a = at(index))
        return a->getMatrix();
    return identityMatrix();
}

void CAttributes::setMatrixAt(s32 index, const core::matrix4& value)
{
    setValueAt(index, &IAttribute::setMatrix, value);
}

// ---- quaternion

void CAttributes::addQuaternion(const char* name, const core::quaternion& value)
{
    append(new CQuaternionAttribute(name, value));
}

void CAttributes::setQuaternion(const char* name, const core::quaternion& value)
{
    setValue(name, &IAttribute::setQuaternion, value, [&] { return new CQuaternionAttribute(name, value); });
}

core::quaternion CAttributes::getQuaternion(const char* name) const
{
    return getValue(name, &IAttribute::getQuaternion, core::quaternion(0.0f, 1.0f, 0.0f, 0.0f));
}

core::quaternion CAttributes::getQuaternionAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getQuaternion, core::quaternion(0.0f, 1.0f, 0.0f, 0.0f));
}

void CAttributes::setQuaternionAt(s32 index, const core::quaternion& value)
{
    setValueAt(index, &IAttribute::setQuaternion, value);
}

// ---- box3d

void CAttributes::addBox3d(const char* name, const core::aabbox3d<f32>& value)
{
    append(new CBBoxAttribute(name, value));
}

void CAttributes::setBox3d(const char* name, const core::aabbox3d<f32>& value)
{
    setValue(name, &IAttribute::setBox3d, value, [&] { return new CBBoxAttribute(name, value); });
}

core::aabbox3d<f32> CAttributes::getBox3d(const char* name) const
{
    // All six numbers are given, so the box for a missing name is a single point at the origin and
    // doesn't depend on what a default box holds.
    return getValue(name, &IAttribute::getBox3d, core::aabbox3d<f32>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

core::aabbox3d<f32> CAttributes::getBox3dAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getBox3d, core::aabbox3d<f32>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

void CAttributes::setBox3dAt(s32 index, const core::aabbox3d<f32>& value)
{
    setValueAt(index, &IAttribute::setBox3d, value);
}

// ---- plane

void CAttributes::addPlane(const char* name, const core::plane3d<f32>& value)
{
    append(new CPlaneAttribute(name, value));
}

void CAttributes::setPlane(const char* name, const core::plane3d<f32>& value)
{
    setValue(name, &IAttribute::setPlane, value, [&] { return new CPlaneAttribute(name, value); });
}

core::plane3d<f32> CAttributes::getPlane(const char* name) const
{
    // missingPlane runs on every call, found or not, because arguments are evaluated before
    // getValue starts.
    return getValue(name, &IAttribute::getPlane, missingPlane());
}

core::plane3d<f32> CAttributes::getPlaneAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getPlane, missingPlane());
}

void CAttributes::setPlaneAt(s32 index, const core::plane3d<f32>& value)
{
    setValueAt(index, &IAttribute::setPlane, value);
}

// ---- triangle

void CAttributes::addTriangle(const char* name, const core::triangle3d<f32>& value)
{
    append(new CTriangleAttribute(name, value));
}

void CAttributes::setTriangle(const char* name, const core::triangle3d<f32>& value)
{
    setValue(name, &IAttribute::setTriangle, value, [&] { return new CTriangleAttribute(name, value); });
}

core::triangle3d<f32> CAttributes::getTriangle(const char* name) const
{
    return getValue(name, &IAttribute::getTriangle, missingTriangle());
}

core::triangle3d<f32> CAttributes::getTriangleAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getTriangle, missingTriangle());
}

void CAttributes::setTriangleAt(s32 index, const core::triangle3d<f32>& value)
{
    setValueAt(index, &IAttribute::setTriangle, value);
}

// ---- line2d

void CAttributes::addLine2d(const char* name, const core::line2d<f32>& value)
{
    append(new CLine2dAttribute(name, value));
}

void CAttributes::setLine2d(const char* name, const core::line2d<f32>& value)
{
    setValue(name, &IAttribute::setLine2d, value, [&] { return new CLine2dAttribute(name, value); });
}

core::line2d<f32> CAttributes::getLine2d(const char* name) const
{
    return getValue(name, &IAttribute::getLine2d, core::line2d<f32>(0.0f, 0.0f, 0.0f, 0.0f));
}

core::line2d<f32> CAttributes::getLine2dAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getLine2d, core::line2d<f32>(0.0f, 0.0f, 0.0f, 0.0f));
}

void CAttributes::setLine2dAt(s32 index, const core::line2d<f32>& value)
{
    setValueAt(index, &IAttribute::setLine2d, value);
}

// ---- line3d

void CAttributes::addLine3d(const char* name, const core::line3d<f32>& value)
{
    append(new CLine3dAttribute(name, value));
}

void CAttributes::setLine3d(const char* name, const core::line3d<f32>& value)
{
    setValue(name, &IAttribute::setLine3d, value, [&] { return new CLine3dAttribute(name, value); });
}

core::line3d<f32> CAttributes::getLine3d(const char* name) const
{
    return getValue(name, &IAttribute::getLine3d, core::line3d<f32>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

core::line3d<f32> CAttributes::getLine3dAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getLine3d, core::line3d<f32>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
}

void CAttributes::setLine3dAt(s32 index, const core::line3d<f32>& value)
{
    setValueAt(index, &IAttribute::setLine3d, value);
}

// ---- object: no value class holds one

void CAttributes::addObject(const char* name, IReferenceCounted* object)
{
    (void)name;
    (void)object;
}

void CAttributes::setObject(const char* name, IReferenceCounted* object)
{
    // Passes the object to a value that already has this name and adds nothing otherwise: there is
    // no class to create for it, so setValue can't be used.
    if (IAttribute* a = lookup(name))
        a->setObject(object);
}

IReferenceCounted* CAttributes::getObject(const char* name) const
{
    // A null answer can mean a missing name as well as a value that has no object to give.
    return getValue(name, &IAttribute::getObject, nullptr);
}

IReferenceCounted* CAttributes::getObjectAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getObject, nullptr);
}

void CAttributes::setObjectAt(s32 index, IReferenceCounted* object)
{
    setValueAt(index, &IAttribute::setObject, object);
}

// ---- user pointer

void CAttributes::addUserPointer(const char* name, void* pointer)
{
    // Only the address is handed over. Nothing here counts references to the target or frees it,
    // so it has to outlive its use through the set.
    append(new CUserPointerAttribute(name, pointer));
}

void CAttributes::setUserPointer(const char* name, void* pointer)
{
    setValue(name, &IAttribute::setUserPointer, pointer, [&] { return new CUserPointerAttribute(name, pointer); });
}

void* CAttributes::getUserPointer(const char* name) const
{
    return getValue(name, &IAttribute::getUserPointer, nullptr);
}

void* CAttributes::getUserPointerAt(s32 index) const
{
    return getValueAt(index, &IAttribute::getUserPointer, nullptr);
}

void CAttributes::setUserPointerAt(s32 index, void* pointer)
{
    setValueAt(index, &IAttribute::setUserPointer, pointer);
}

} // namespace io
} // namespace kel
