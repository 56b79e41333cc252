#pragma once
// The Tosk text tree: named objects holding integer and text attributes and child objects, written out as
//
//     obj Name() {
//         count = 3
//         label = "text"
//         obj Child(1) {
//          }
//      }
//
// (one tab per depth step; all attributes of an object come before its children). Children are heap objects owned
// by their parent; a root usually lives on the stack of the exporting function and takes the whole tree with it.

#include <memory>
#include <string>
#include <vector>

namespace util {
class CToskTextBuffer;
}

namespace util {

class CToskAttribute
{
public:
    enum Kind
    {
        kInteger = 0,
        kText = 1
    };

    CToskAttribute() = default;
    CToskAttribute(int kind, std::string name, int value) : m_kind(kind), m_name(std::move(name)), m_value(value) {}

    void SetName(std::string name) { m_name = std::move(name); }
    // Makes this a text attribute holding the text.
    void SetText(std::string text);

    int GetKind() const { return m_kind; }
    const std::string& GetName() const { return m_name; }
    int GetValue() const { return m_value; }
    const std::string& GetText() const { return m_text; }

    // One line at the given depth; an attribute of an unknown kind writes nothing.
    void Write(CToskTextBuffer& buffer, int depth) const;

private:
    int m_kind = kInteger;
    std::string m_name;
    int m_value = 0;
    std::string m_text;
};

class CToskObject
{
public:
    CToskObject() = default;
    ~CToskObject();
    CToskObject(const CToskObject&) = delete;
    CToskObject& operator=(const CToskObject&) = delete;

    // Sets the name exactly as given (roots carry their own suffix, e.g. "Configsettings()").
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetName() const { return m_name; }

    // Appends a child. A name without any ')' gets "()" appended; one with a ')' anywhere is kept as it is.
    CToskObject* AddObject(std::string name);
    // Appends a child named name + "(index)".
    CToskObject* AddIndexedObject(const std::string& name, int index);
    void AddIntAttribute(std::string name, int value);
    void AddTextAttribute(std::string name, std::string text);

    // Writes this object and its subtree at the given depth (0 for a root).
    void Write(CToskTextBuffer& buffer, int depth) const;

    // Takes this object out of its parent's child chain and destroys its attributes and children. The object
    // itself stays alive: whoever removes it frees it.
    void Remove();

    CToskObject* GetParent() const { return m_parent; }
    CToskObject* GetFirstChild() const { return m_firstChild; }
    CToskObject* GetNextSibling() const { return m_nextSibling; }
    CToskObject* GetPrevSibling() const { return m_prevSibling; }
    CToskObject* GetLastChild() const;
    const std::vector<std::unique_ptr<CToskAttribute>>& GetAttributes() const { return m_attributes; }

private:
    void DestroyContent();

    std::string m_name;
    std::vector<std::unique_ptr<CToskAttribute>> m_attributes;
    CToskObject* m_parent = nullptr;
    CToskObject* m_firstChild = nullptr;
    CToskObject* m_prevSibling = nullptr;
    CToskObject* m_nextSibling = nullptr;
};

// Drops a list object that stayed empty: an object with neither attributes nor children is taken out of its tree
// and destroyed. Anything else is left alone, and so is an object without a parent, since a root is not ours to
// free. True when the object was destroyed.
bool DeleteEmptyToskObject(CToskObject* object);

} // namespace util
