// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _GError GError;
typedef char gchar;

// An object of a program's accessibility tree as a screen reader sees it,
// asked over the accessibility bus. Holds a reference; a null one answers
// every question with nothing. Questions to an object that has gone answer
// with nothing too, never with an error.
class Accessible {
public:
    Accessible() = default;
    // Takes over one reference to `object`.
    explicit Accessible(AtspiAccessible* object);
    Accessible(Accessible const& other);
    Accessible& operator=(Accessible other);
    ~Accessible();

    explicit operator bool() const { return m_object != nullptr; }
    friend bool operator==(Accessible const& a, Accessible const& b) { return a.m_object == b.m_object; }

    std::string Name() const;
    std::string Description() const;
    // The role as the bridge names it: "frame", "dialog", "push button", ...
    std::string Role() const;
    bool Has(char const* state) const;
    int ProcessId() const;

    std::vector<Accessible> Children() const;
    // The first object of this subtree, this one included, found depth first
    // for which `match` holds; subtrees of tables are not searched.
    Accessible Find(std::function<bool(Accessible const&)> const& match) const;
    Accessible FindByRole(std::string const& role, std::string const& name) const;

    // The targets of this object's relation called `relation` ("labelled by").
    std::vector<Accessible> Related(char const* relation) const;
    std::vector<std::string> Actions() const;
    // Throws EndToEndFailure when it has no such action.
    void DoAction(std::string const& action) const;

    // For a table: its size and the cell at (column, row).
    int Columns() const;
    int Rows() const;
    Accessible CellAt(int column, int row) const;

    // "role \"name\"", for failure reports.
    std::string Describe() const;

private:
    // One of the library's text questions, answered with nothing on failure.
    std::string Text(gchar* (*ask)(AtspiAccessible*, GError**)) const;

    AtspiAccessible* m_object = nullptr;
};
