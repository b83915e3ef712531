#pragma once
// Groups pages and other folders under the document; its name forms the
// folder part of a page's web path.
#include "core/kelString.h"
#include "document/WebHierarchicalElement.h"

class UndoManager;

class WebFolder : public WebHierarchicalElement {
public:
    WebFolder(WebHierarchicalElement* parent, UndoManager* undo);

    const wchar_t* getName() const override;
    void setName(const wchar_t* name) override;
    bool rename(const wchar_t* name, UndoManager* undo, bool requireUnique) override;
    // The name made safe for a file first, as rename takes it.
    bool isNameTakenBeside(const wchar_t* name) const override;
    ElementTypeId getType() const override;
    bool isType(ElementTypeId type) const override;
    void serializeAttributes(kel::io::IAttributes* out, const AttributeOptions* options) override;
    void deserializeAttributes(kel::io::IAttributes* in, const AttributeOptions* options) override;
    void makeNameUnique() override;
    void makeNameUniqueAmong(SiblingNames& siblings) override;

    // Case-sensitive, unlike the test of pages.
    bool isNameUnique(const wchar_t* name, bool excludeSelf) const;
    kel::core::string<wchar_t> getPathComponent() const;
    kel::core::string<wchar_t> getPath() const;

protected:
    kel::core::string<wchar_t> Name;
};
