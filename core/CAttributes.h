#pragma once
// The attribute set: an ordered list of owned attribute values.
//
// Readers ask for every key by name (often twice: exists, then get), so a
// by-name scan per call would make reading an element quadratic in its key
// count. The set therefore keeps a hash of every name and, once it holds
// more than a few values, an open-addressing index from name to the first
// position holding it. The index is only a cache of the list: it is
// rebuilt lazily after removals and always answers the first match.
//
// A derived set may keep what is added in another form until it is needed
// (undo snapshots keep a packed log of their adds). The values are reachable
// only through one accessor that unpacks such a set first, so every member,
// whatever it does, sees the unpacked set: a derived set intercepts only the
// adds it keeps in its own form.
#include "core/IAttributes.h"
#include "core/IAttribute.h"

namespace kel {
namespace io {

class CAttributes : public IAttributes {
public:
    CAttributes();
    ~CAttributes() override;

    CAttributes(const CAttributes&) = delete;
    CAttributes& operator=(const CAttributes&) = delete;

    u32 getAttributeCount() const override;
    const char* getAttributeName(s32 index) const override;
    s32 getAttributeType(const char* name) const override;
    s32 getAttributeTypeAt(s32 index) const override;
    const wchar_t* getAttributeTypeString(const char* name) const override;
    const wchar_t* getAttributeTypeStringAt(s32 index) const override;
    bool existsAttribute(const char* name) const override;
    s32 findAttribute(const char* name) const override;
    const IAttribute* findValue(const char* name) const override;
    const IAttribute* findValue(const AttributeKey& key) const override;
    void clear() override;
    // Empties the set but keeps the value objects only it holds: an add of
    // the same kind and name at the same position fills a kept object again
    // instead of making a new one. A reader that fills one set per element,
    // element after element, then makes and frees almost nothing. The set
    // reads exactly as after clear().
    void clearKeepingValues();
    // The name of the kept value that the next add fills again when it has
    // that name and kind, or null. An add given this very name (the pointer)
    // need not hash or compare it: a reader that recognises the name it read
    // passes it back instead of a copy.
    const core::string<char>* nextKeptName() const
    {
        const Values& v = values();
        const u32 position = v.Attributes.size();
        if (position >= v.Spares.size() || !v.Spares[position])
            return nullptr;
        return &v.Spares[position]->Name;
    }

    // Adds for a reader that refills the set: it read a value under the very
    // name of the kept value at the next position (see nextKeptName) and
    // compared the names itself. When that kept value is of the class the
    // matching add makes, it takes the new value and is appended, as the add
    // with that name would do, without the name being looked at again; else
    // false, nothing added, and the reader adds the usual way. A derived set
    // sees no add: these are for the reader's own plain sets.
    bool refillInt(s32 value);
    bool refillFloat(f32 value);
    bool refillBool(bool value);
    bool refillColor(video::SColor value);
    bool refillPosition(const core::position2d<s32>& value);
    bool refillVector3d(const core::vector3d<f32>& value);
    bool refillStringW(const wchar_t* value);

    void addInt(const char* name, s32 value) override;
    void setInt(const char* name, s32 value) override;
    s32 getInt(const char* name) const override;
    s32 getIntAt(s32 index) const override;
    void setIntAt(s32 index, s32 value) override;

    void addFloat(const char* name, f32 value) override;
    void setFloat(const char* name, f32 value) override;
    f32 getFloat(const char* name) const override;
    f32 getFloatAt(s32 index) const override;
    void setFloatAt(s32 index, f32 value) override;

    void addString(const char* name, const char* value) override;
    void setString(const char* name, const char* value) override;
    stringc getString(const char* name) const override;
    void getStringInto(const char* name, char* target, u32 targetSize) const override;
    stringc getStringAt(s32 index) const override;
    void setStringAt(s32 index, const char* value) override;

    void addStringW(const char* name, const wchar_t* value) override;
    void setStringW(const char* name, const wchar_t* value) override;
    stringw getStringW(const char* name) const override;
    void getStringWInto(const char* name, wchar_t* target, u32 targetSize) const override;
    stringw getStringWAt(s32 index) const override;
    void setStringWAt(s32 index, const wchar_t* value) override;

    void addBinary(const char* name, const void* data, s32 dataSize) override;
    void setBinary(const char* name, const void* data, s32 dataSize) override;
    void getBinary(const char* name, void* outData, s32 maxSize) const override;
    void getBinaryAt(s32 index, void* outData, s32 maxSize) const override;
    void setBinaryAt(s32 index, const void* data, s32 dataSize) override;

    void addStringWArray(const char* name, const stringw_list& value) override;
    void setStringWArray(const char* name, const stringw_list& value) override;
    stringw_list getStringWArray(const char* name) const override;
    stringw_list getStringWArrayAt(s32 index) const override;
    void setStringWArrayAt(s32 index, const stringw_list& value) override;

    void addBool(const char* name, bool value) override;
    void setBool(const char* name, bool value) override;
    bool getBool(const char* name) const override;
    bool getBoolAt(s32 index) const override;
    void setBoolAt(s32 index, bool value) override;

    void addEnum(const char* name, s32 literalIndex, const wchar_t* const* literals) override;
    void addEnum(const char* name, const char* value, const wchar_t* const* literals) override;
    void addEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) override;
    void addEnum(const char* name, const char* value, const char* const* literals) override;
    void addEnum(const char* name, s32 literalIndex, const char* const* literals) override;
    void setEnum(const char* name, const wchar_t* value, const wchar_t* const* literals) override;
    const wchar_t* getEnum(const char* name) const override;
    s32 getEnumIndex(const char* name, const char* const* literals) const override;
    s32 getEnumIndex(const char* name, const wchar_t* const* literals) const override;
    s32 getEnumIndexAt(s32 index, const char* const* literals) const override;
    const wchar_t* getEnumAt(s32 index) const override;
    void getEnumLiterals(const char* name, stringw_list& outLiterals) const override;
    void getEnumLiteralsAt(s32 index, stringw_list& outLiterals) const override;
    void setEnumAt(s32 index, const wchar_t* value, const wchar_t* const* literals) override;

    void addColor(const char* name, video::SColor value) override;
    void setColor(const char* name, video::SColor value) override;
    video::SColor getColor(const char* name) const override;
    video::SColor getColorAt(s32 index) const override;
    void setColorAt(s32 index, video::SColor value) override;

    void addColorf(const char* name, const video::SColorf& value) override;
    void setColorf(const char* name, const video::SColorf& value) override;
    video::SColorf getColorf(const char* name) const override;
    video::SColorf getColorfAt(s32 index) const override;
    void setColorfAt(s32 index, const video::SColorf& value) override;

    void addVector3d(const char* name, const core::vector3d<f32>& value) override;
    void setVector3d(const char* name, const core::vector3d<f32>& value) override;
    core::vector3d<f32> getVector3d(const char* name) const override;
    core::vector3d<f32> getVector3dAt(s32 index) const override;
    void setVector3dAt(s32 index, const core::vector3d<f32>& value) override;

    void addPosition(const char* name, const core::position2d<s32>& value) override;
    void setPosition(const char* name, const core::position2d<s32>& value) override;
    core::position2d<s32> getPosition(const char* name) const override;
    core::position2d<s32> getPositionAt(s32 index) const override;
    void setPositionAt(s32 index, const core::position2d<s32>& value) override;

    void addRect(const char* name, const core::rect<s32>& value) override;
    void setRect(const char* name, const core::rect<s32>& value) override;
    core::rect<s32> getRect(const char* name) const override;
    core::rect<s32> getRectAt(s32 index) const override;
    void setRectAt(s32 index, const core::rect<s32>& value) override;

    void addMatrix(const char* name, const core::matrix4& value) override;
    void setMatrix(const char* name, const core::matrix4& value) override;
    core::matrix4 getMatrix(const char* name) const override;
    core::matrix4 getMatrixAt(s32 index) const override;
    void setMatrixAt(s32 index, const core::matrix4& value) override;

    void addQuaternion(const char* name, const core::quaternion& value) override;
    void setQuaternion(const char* name, const core::quaternion& value) override;
    core::quaternion getQuaternion(const char* name) const override;
    core::quaternion getQuaternionAt(s32 index) const override;
    void setQuaternionAt(s32 index, const core::quaternion& value) override;

    void addBox3d(const char* name, const core::aabbox3d<f32>& value) override;
    void setBox3d(const char* name, const core::aabbox3d<f32>& value) override;
    core::aabbox3d<f32> getBox3d(const char* name) const override;
    core::aabbox3d<f32> getBox3dAt(s32 index) const override;
    void setBox3dAt(s32 index, const core::aabbox3d<f32>& value) override;

    void addPlane(const char* name, const core::plane3d<f32>& value) override;
    void setPlane(const char* name, const core::plane3d<f32>& value) override;
    core::plane3d<f32> getPlane(const char* name) const override;
    core::plane3d<f32> getPlaneAt(s32 index) const override;
    void setPlaneAt(s32 index, const core::plane3d<f32>& value) override;

    void addTriangle(const char* name, const core::triangle3d<f32>& value) override;
    void setTriangle(const char* name, const core::triangle3d<f32>& value) override;
    core::triangle3d<f32> getTriangle(const char* name) const override;
    core::triangle3d<f32> getTriangleAt(s32 index) const override;
    void setTriangleAt(s32 index, const core::triangle3d<f32>& value) override;

    void addLine2d(const char* name, const core::line2d<f32>& value) override;
    void setLine2d(const char* name, const core::line2d<f32>& value) override;
    core::line2d<f32> getLine2d(const char* name) const override;
    core::line2d<f32> getLine2dAt(s32 index) const override;
    void setLine2dAt(s32 index, const core::line2d<f32>& value) override;

    void addLine3d(const char* name, const core::line3d<f32>& value) override;
    void setLine3d(const char* name, const core::line3d<f32>& value) override;
    core::line3d<f32> getLine3d(const char* name) const override;
    core::line3d<f32> getLine3dAt(s32 index) const override;
    void setLine3dAt(s32 index, const core::line3d<f32>& value) override;

    void addObject(const char* name, IReferenceCounted* object) override;
    void setObject(const char* name, IReferenceCounted* object) override;
    IReferenceCounted* getObject(const char* name) const override;
    IReferenceCounted* getObjectAt(s32 index) const override;
    void setObjectAt(s32 index, IReferenceCounted* object) override;

    void addUserPointer(const char* name, void* pointer) override;
    void setUserPointer(const char* name, void* pointer) override;
    void* getUserPointer(const char* name) const override;
    void* getUserPointerAt(s32 index) const override;
    void setUserPointerAt(s32 index, void* pointer) override;

protected:
    // While pending, the first access of any member to the values calls
    // unpackPending(), once, before anything is read, changed or added.
    void setPending(bool pending) { store.pending = pending; }
    bool isPending() const { return store.pending; }
    // Turns what the derived set kept in its own form into values through the
    // add operations; the set is no longer pending when it is called.
    virtual void unpackPending() {}

private:
    struct Values {
        core::dynarray<IAttribute*> Attributes;
        // Hash of the name at each position, parallel to Attributes.
        core::dynarray<u32> NameHashes;
        // Open-addressing table of positions (-1 empty); valid while IndexValid.
        core::dynarray<s32> IndexSlots;
        bool IndexValid = false;
        // Set while the index holds a name more than once (only the first counts).
        bool DuplicateNames = false;
        // Set by clearKeepingValues while the index of the values before
        // still holds: every add so far took back the kept value at its own
        // position, so names and positions are the ones indexed. Once the set
        // has as many values as then (ReusableCount), the index is valid
        // again without a rebuild.
        bool IndexReusable = false;
        u32 ReusableCount = 0;
        // Where the last lookup through the index found its name (see lookupIndex).
        u32 LastFound = 0;
        // One bit per name held (see nameBit), never cleared by a removal: a
        // key whose bit is not set is missing without a probe. Readers ask
        // for many keys an element did not store.
        u64 NameBits = 0;
        // Keyed lookups since the set was last emptied, and where the lookup
        // of that rank found its name the last time (UINT32_MAX: nowhere
        // yet). A reader fills one set per kind of element and asks for the
        // same keys in the same order each time, not always in the stored
        // order: each rank's guess is tried before the name is hashed.
        u32 KeyLookups = 0;
        core::dynarray<u32> KeyGuesses;
        // Values kept by clearKeepingValues at their old positions (null once
        // taken or when someone else held them), and their name hashes.
        core::dynarray<IAttribute*> Spares;
        core::dynarray<u32> SpareHashes;
        // How many of the spares are not null.
        u32 SparesHeld = 0;
    };
    // Holds the values so that nothing reaches them but open().
    class Store {
    public:
        // The values, after the owner unpacked whatever was pending. Inline:
        // every member opens the values, a reader a million times a document.
        Values& open(const CAttributes& owner) const
        {
            if (pending)
                unpack(owner);
            return held;
        }
        mutable bool pending = false;

    private:
        void unpack(const CAttributes& owner) const;
        mutable Values held;
    };
    Values& values() const { return store.open(*this); }

    template <typename T>
    using Getter = T (IAttribute::*)() const;
    template <typename A>
    using Setter = void (IAttribute::*)(A);

    // The attribute at a position, null when out of range.
    IAttribute* at(s32 index) const;
    // The first attribute of that name, null when missing or for a null name.
    IAttribute* lookup(const char* name) const;
    s32 lookupIndex(const char* name) const;
    // The first position holding the name of that length and hash, or -1.
    static s32 lookupHashed(Values& v, const char* name, u32 length, u32 hash);
    // findValue(key) where the guess of its rank did not hold: the other
    // hints, then the index; remembers where the name was found.
    static const IAttribute* findKeyedAfterGuess(Values& v, const AttributeKey& key, u32 rank);
    // Takes over the caller's reference.
    void append(IAttribute* attribute);
    // The kept value for the next position when it is exactly of class T and
    // has this name, taken out of the spares (hash: its name's); else null.
    template <typename T>
    T* takeSpare(const char* name, u32& hash);
    // The kept value for the next position when it is exactly of class T,
    // taken out of the spares and appended under its own name; else null.
    template <typename T>
    T* takeNextKept();
    // takeNextKept<T>, then set(kept) on the value taken; false when none was.
    template <typename T, typename Set>
    bool refillWith(Set set);
    // Appends a value taken out of the spares.
    void appendTaken(IAttribute* attribute, u32 hash);
    static void dropSpares(Values& v);
    void removeAt(u32 index);

    // The shared shape of the value groups.
    template <typename T>
    struct Same {
        using type = T;
    };

    template <typename T>
    T getValue(const char* name, Getter<T> getter, const typename Same<T>::type& missing) const
    {
        const IAttribute* a = lookup(name);
        return a ? (a->*getter)() : missing;
    }
    template <typename T>
    T getValueAt(s32 index, Getter<T> getter, const typename Same<T>::type& missing) const
    {
        const IAttribute* a = at(index);
        return a ? (a->*getter)() : missing;
    }
    template <typename A, typename V, typename Make>
    void setValue(const char* name, Setter<A> setter, const V& value, Make make)
    {
        if (IAttribute* a = lookup(name))
            (a->*setter)(value);
        else
            append(make());
    }
    template <typename A, typename V>
    void setValueAt(s32 index, Setter<A> setter, const V& value)
    {
        if (IAttribute* a = at(index))
            (a->*setter)(value);
    }

    static void rebuildIndex(Values& v);
    // The index, valid for the current values (rebuilt or taken back as needed).
    static void makeIndexValid(Values& v);
    static void indexInsert(Values& v, u32 position);

    Store store;
};

} // namespace io
} // namespace kel
