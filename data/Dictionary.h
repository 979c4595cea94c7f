#pragma once
// The per-thread data dictionary: one access object and one relation object for each data file
// that has them, reached as Access.Pays and Relate.Pays.
#include <string_view>

#include "data/FileAccess.h"
#include "data/FileRelations.h"
#include "data/Files.h"

namespace kvt {

#define KVT_OBJECT_MEMBER(Label, Prefix, perThread, objects) Object* Label = nullptr;
template <typename Object>
struct DictionaryObjects {
    KVT_DATA_FILES(KVT_OBJECT_MEMBER)
};
#undef KVT_OBJECT_MEMBER

extern thread_local DictionaryObjects<FileAccess> Access;
extern thread_local DictionaryObjects<FileRelations> Relate;

// Builds this thread's objects; no file is opened.
void InitDictionary();
// Closes whatever the objects still hold open and destroys them.
void KillDictionary();

FileAccess* accessObject(std::string_view label);
FileRelations* relationObject(std::string_view label);

} // namespace kvt
