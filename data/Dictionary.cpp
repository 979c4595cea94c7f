/*
 * Owns this thread's access and relation objects. InitDictionary makes one pair for each listed
 * file whose objects flag is set and points the matching Access and Relate members at them. The
 * lookups search the owned pairs by label, and KillDictionary closes open files, frees the objects
 * and unbinds all fields.
 */
#include "data/Dictionary.h"

#include <memory>
#include <vector>

#include "data/BoundFields.h"

namespace kvt {

thread_local DictionaryObjects<FileAccess> Access;
thread_local DictionaryObjects<FileRelations> Relate;

namespace {

struct Owned {
    std::vector<std::unique_ptr<FileAccess>> access;
    std::vector<std::unique_ptr<FileRelations>> relations;
};

Owned& owned()
{
    thread_local Owned objects;
    return objects;
}

} // namespace

void InitDictionary()
{
    // A repeat call leaves the existing objects, and the pointers already taken to them, in place.
    if (!owned().access.empty()) return;
#define KVT_NEW_OBJECTS(Label, Prefix, perThread, objects)                                \
    if (objects) {                                                                      \
        owned().access.push_back(std::make_unique<FileAccess>(Label));                  \
        Access.Label = owned().access.back().get();                                     \
        owned().relations.push_back(std::make_unique<FileRelations>(*Access.Label));    \
        Relate.Label = owned().relations.back().get();                                  \
    }
    KVT_DATA_FILES(KVT_NEW_OBJECTS)
#undef KVT_NEW_OBJECTS
    // A second declaration over the StpPayRunParent table works through that file's objects.
    Access.A_StpPayRunParent->linkTo(Access.StpPayRunParent);
    Relate.A_StpPayRunParent->linkTo(Relate.StpPayRunParent);
}

void KillDictionary()
{
    for (auto& a : owned().access)
        if (a->file().isOpen()) a->file().close();
    // Relations go first, because each one was built over an access object.
    owned().relations.clear();
    owned().access.clear();
    // Resetting every member to null stops freed objects being reached through Access or Relate.
    Access = {};
    Relate = {};
    unbindAllFields();
}

FileAccess* accessObject(std::string_view label)
{
    for (auto& a : owned().access)
        if (a->declaration().label.size() == label.size() && dataFile(label) == &a->file()) return a.get();
    return nullptr;
}

FileRelations* relationObject(std::string_view label)
{
    FileAccess* a = accessObject(label);
    if (!a) return nullptr;
    for (auto& r : owned().relations)
        if (&r->access() == a) return r.get();
    return nullptr;
}

} // namespace kvt
