// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/session/Accessible.h"

#include "e2e/EndToEndFailure.h"

#include <atspi/atspi.h>

#include <utility>

namespace {

// Frees a string the library handed out, and makes nothing of a missing one.
std::string Taken(gchar* text)
{
    std::string taken = text ? text : "";
    g_free(text);
    return taken;
}

// An error from the bus means the object has gone or cannot answer.
bool Failed(GError*& error)
{
    if (!error)
        return false;
    // Also sets the pointer back to null, which GLib requires before the same variable is passed
    // to another call. Loops such as the one in Children rely on this.
    g_clear_error(&error);
    return true;
}

// Finds a value by its short GLib name, such as "focused". The class is held while it is searched,
// and -1 stands for not found. A misspelt name throws instead of passing for a state that is not
// set.
int EnumValue(GType type, char const* nick)
{
    auto* const enumClass = static_cast<GEnumClass*>(g_type_class_ref(type));
    GEnumValue const* const value = g_enum_get_value_by_nick(enumClass, nick);
    int const found = value ? value->value : -1;
    g_type_class_unref(enumClass);
    if (found < 0)
        throw EndToEndFailure(std::string("no such state or relation: ") + nick);
    return found;
}

}

// Takes over the caller's reference without adding one, so only pass an object whose reference is
// yours to give. Null makes an empty Accessible, which the methods answer for with empty values.
Accessible::Accessible(AtspiAccessible* object)
    : m_object(object)
{
}

// Adds a reference of its own, since the destructor of each copy drops one.
Accessible::Accessible(Accessible const& other)
    : m_object(other.m_object ? static_cast<AtspiAccessible*>(g_object_ref(other.m_object)) : nullptr)
{
}

// The argument is already a copy. After the swap it holds the old object and releases it on
// return, which also makes self-assignment work.
Accessible& Accessible::operator=(Accessible other)
{
    std::swap(m_object, other.m_object);
    return *this;
}

Accessible::~Accessible()
{
    if (m_object)
        g_object_unref(m_object);
}

// Shared by Name, Description and Role, which differ only in the library function they pass. The
// text is taken before the error is looked at, so it is freed on both paths. An object that has
// gone gives an empty string.
std::string Accessible::Text(gchar* (*ask)(AtspiAccessible*, GError**)) const
{
    if (!m_object)
        return {};
    GError* error = nullptr;
    std::string text = Taken(ask(m_object, &error));
    return Failed(error) ? std::string() : text;
}

std::string Accessible::Name() const
{
    return Text(atspi_accessible_get_name);
}

std::string Accessible::Description() const
{
    return Text(atspi_accessible_get_description);
}

std::string Accessible::Role() const
{
    return Text(atspi_accessible_get_role_name);
}

// False also covers an empty Accessible and an object without a state set, so false does not prove
// that the object is still there.
bool Accessible::Has(char const* state) const
{
    if (!m_object)
        return false;
    AtspiStateSet* const states = atspi_accessible_get_state_set(m_object);
    if (!states)
        return false;
    bool const has = atspi_state_set_contains(states, static_cast<AtspiStateType>(EnumValue(ATSPI_TYPE_STATE_TYPE, state)));
    g_object_unref(states);
    return has;
}

// 0 stands for no object or no answer.
int Accessible::ProcessId() const
{
    if (!m_object)
        return 0;
    GError* error = nullptr;
    int const pid = static_cast<int>(atspi_accessible_get_process_id(m_object, &error));
    return Failed(error) ? 0 : pid;
}

// Children that fail or are missing are left out, so a position in the result need not be the
// child's index: if the second of three cannot be fetched, the third is at position 1.
std::vector<Accessible> Accessible::Children() const
{
    std::vector<Accessible> children;
    if (!m_object)
        return children;
    GError* error = nullptr;
    int const count = atspi_accessible_get_child_count(m_object, &error);
    if (Failed(error))
        return children;
    for (int index = 0; index < count; ++index) {
        AtspiAccessible* const child = atspi_accessible_get_child_at_index(m_object, index, &error);
        if (Failed(error) || !child)
            continue;
        children.emplace_back(child);
    }
    return children;
}

Accessible Accessible::Find(std::function<bool(Accessible const&)> const& match) const
{
    if (!m_object)
        return {};
    // Asked before the table test below, so a table can itself be found although its contents are
    // not searched.
    if (match(*this))
        return *this;
    // A table's cells are many and never what is looked for by a search.
    if (Role() == "table")
        return {};
    // Goes depth first: the first child's whole subtree is searched before the second child.
    // Children are fetched from the bus as the search reaches them, so the result reflects the
    // tree at that moment, and an empty Accessible means no match.
    for (Accessible const& child : Children()) {
        if (Accessible found = child.Find(match))
            return found;
    }
    return {};
}

// Both texts have to match exactly, and the name is asked for only when the role fits, which saves
// a call to the bus for most objects in a mixed tree.
Accessible Accessible::FindByRole(std::string const& role, std::string const& name) const
{
    return Find([&](Accessible const& object) { return object.Role() == role && object.Name() == name; });
}

std::vector<Accessible> Accessible::Related(char const* relation) const
{
    std::vector<Accessible> related;
    if (!m_object)
        return related;
    auto const wanted = static_cast<AtspiRelationType>(EnumValue(ATSPI_TYPE_RELATION_TYPE, relation));
    GError* error = nullptr;
    GArray* const relations = atspi_accessible_get_relation_set(m_object, &error);
    if (Failed(error) || !relations)
        return related;
    // Several relations may be of the wanted type; their targets are gathered in order. Each
    // target's reference passes to an Accessible, while each relation is released here whether it
    // was wanted or not.
    for (guint index = 0; index < relations->len; ++index) {
        AtspiRelation* const entry = g_array_index(relations, AtspiRelation*, index);
        if (atspi_relation_get_relation_type(entry) == wanted) {
            for (gint target = 0; target < atspi_relation_get_n_targets(entry); ++target)
                related.emplace_back(atspi_relation_get_target(entry, target));
        }
        g_object_unref(entry);
    }
    g_array_free(relations, TRUE);
    return related;
}

std::vector<std::string> Accessible::Actions() const
{
    std::vector<std::string> actions;
    AtspiAction* const action = m_object ? atspi_accessible_get_action_iface(m_object) : nullptr;
    if (!action)
        return actions;
    GError* error = nullptr;
    int const count = atspi_action_get_n_actions(action, &error);
    // The error is tested before each step, so no call is made with one still set. A name that
    // fails leaves an empty string in its place and ends the list, which keeps positions equal to
    // the library's action indexes.
    for (int index = 0; !Failed(error) && index < count; ++index)
        actions.push_back(Taken(atspi_action_get_action_name(action, index, &error)));
    g_object_unref(action);
    return actions;
}

// Relies on Actions keeping the library's order, as the position found is the index to perform. Of
// several actions with one name, the first is taken.
void Accessible::DoAction(std::string const& name) const
{
    std::vector<std::string> const actions = Actions();
    for (std::size_t index = 0; index < actions.size(); ++index) {
        if (actions[index] != name)
            continue;
        // An empty Accessible does not get here, because its list of actions is empty and the loop
        // does not run.
        AtspiAction* const action = atspi_accessible_get_action_iface(m_object);
        GError* error = nullptr;
        atspi_action_do_action(action, static_cast<gint>(index), &error);
        // Released before the error is looked at, so the exception leaves nothing held.
        g_object_unref(action);
        if (Failed(error))
            throw EndToEndFailure("the action " + name + " of " + Describe() + " failed");
        return;
    }
    throw EndToEndFailure(Describe() + " has no action " + name);
}

// 0 means an object that is no table or did not answer, as well as a table without columns. Rows
// does the same.
int Accessible::Columns() const
{
    AtspiTable* const table = m_object ? atspi_accessible_get_table_iface(m_object) : nullptr;
    if (!table)
        return 0;
    GError* error = nullptr;
    int const columns = atspi_table_get_n_columns(table, &error);
    g_object_unref(table);
    return Failed(error) ? 0 : columns;
}

int Accessible::Rows() const
{
    AtspiTable* const table = m_object ? atspi_accessible_get_table_iface(m_object) : nullptr;
    if (!table)
        return 0;
    GError* error = nullptr;
    int const rows = atspi_table_get_n_rows(table, &error);
    g_object_unref(table);
    return Failed(error) ? 0 : rows;
}

Accessible Accessible::CellAt(int column, int row) const
{
    AtspiTable* const table = m_object ? atspi_accessible_get_table_iface(m_object) : nullptr;
    if (!table)
        return {};
    GError* error = nullptr;
    // The library wants the row first, the other way round from this method: CellAt(2, 0) asks for
    // row 0, column 2.
    AtspiAccessible* const cell = atspi_table_get_accessible_at(table, row, column, &error);
    g_object_unref(table);
    if (Failed(error))
        return {};
    // The cell may be null, which makes an empty Accessible.
    return Accessible(cell);
}

// For error messages, in a form such as: table "Board". Role and name are asked for anew, so an
// object that has since gone shows both as empty, while an empty Accessible reads as "nothing".
std::string Accessible::Describe() const
{
    return m_object ? Role() + " \"" + Name() + "\"" : "nothing";
}
