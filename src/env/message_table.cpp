/*
 * Builds the message table: named sections of "key = value" entries whose data lives in pools
 * addressed by offsets. A root pool holds the section count and one pointer per section pool. Each
 * section pool holds its name, its entry count and a 4-byte text offset per slot, and a shared
 * string pool holds file names and entry records. Setting an existing key stores a new record
 * whose lone '+' signs refer to the older text, then repoints the slot. Per-section key indexes
 * and a name map speed up searches and must follow every slot change.
 */
#include "env/message_table.h"

#include <cstdio>
#include <new>

#include "env/diagnostic_channels.h"
#include "env/message_table_internal.h"

namespace pc {

using namespace table_layout;

namespace {

// Marks whether new records are parameters; setParameterMode returns the old setting so a caller
// can restore it.
bool parameterMode = true;

int sectionTotal(const MessageTable* table) { return read<std::int32_t>(table->root, rootCount); }

std::string_view cutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

void indexSlot(SectionIndex& index, std::string_view text, std::int32_t slot) {
  const auto key = entryKey(text);
  // A text without '=' still takes a slot but cannot be found by key.
  if (!key) return;
  // emplace leaves an existing key alone, so both maps keep the first slot of each key, as a scan
  // in slot order would.
  index.exact.emplace(std::string(*key), slot);
  index.folded.emplace(foldCase(*key), slot);
}

// Stores an entry record and gives the offset of its text, or -1.
std::int32_t storeRecord(MessageTable* table, std::string_view text, const EntryRecord& record) {
  // Keeps the reservation size (text, header and one more byte) within a 32-bit offset.
  if (text.size() > static_cast<std::size_t>(INT32_MAX - recordHeader - 1)) {
    warning("Dynamic storage: no more memory\n");
    return -1;
  }
  const std::int32_t offset = reserve(table->strings, static_cast<std::int32_t>(text.size()) + recordHeader + 1);
  if (offset < 0) return -1;
  // Header layout: origin file at 0, previous text offset at 4, line at 8, parameter flag at 10,
  // and a zero byte at 11. That zero byte lets originText walk back from a value to the start of
  // its text.
  write(table->strings, offset, record.originFile);
  write(table->strings, offset + 4, record.previous);
  write(table->strings, offset + 8, record.line);
  write(table->strings, offset + 10, record.parameter);
  write(table->strings, offset + 11, std::uint8_t{0});
  std::memcpy(table->strings->data + offset + recordHeader, text.data(), text.size());
  return offset + recordHeader;
}

// The text with every single '+' turned into a reference to `older`.
std::string withReferences(std::string_view text, std::int32_t older) {
  char reference[16];
  // Older offset 0x1C gives "+(0000001C\)", the twelve characters the lookup's resolver parses
  // back into an offset.
  std::snprintf(reference, sizeof reference, "+(%08X\\)", static_cast<unsigned>(older));
  std::string converted;
  converted.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '+') {
      converted += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '+') {
      converted += "++";
      ++i;
    } else {
      converted += reference;
    }
  }
  return converted;
}

std::string sectionLabel(const MessageTable* table, int section) {
  const char* name = sectionName(table, section);
  return name != nullptr ? name : "";
}

}  // namespace

bool setParameterMode(bool on) {
  const bool previous = parameterMode;
  parameterMode = on;
  return previous;
}

MessageTable* createTable() {
  auto* table = new (std::nothrow) MessageTable;
  if (table == nullptr) return nullptr;
  table->root = createPool(rootPoolSize);
  // The string pool is created only after the root pool succeeds. The header reservation must
  // return offset 0 so the header starts the root pool.
  table->strings = table->root != nullptr ? createPool(stringPoolSize) : nullptr;
  if (table->strings == nullptr || reserve(table->root, rootHeader) != 0) {
    destroyPool(table->strings);
    destroyPool(table->root);
    delete table;
    return nullptr;
  }
  write(table->root, rootCount, std::int32_t{0});
  write(table->root, rootStrings, table->strings);
  return table;
}

void destroyTable(MessageTable* table) {
  if (table == nullptr) return;
  // The process-wide lookup result may point into this table, so it is forgotten before the pools
  // are destroyed.
  forgetResult(table);
  for (int section = 0; section < sectionTotal(table); ++section) destroyPool(sectionPool(table, section));
  destroyPool(table->strings);
  destroyPool(table->root);
  delete table;
}

int sectionCount(const MessageTable* table) { return table != nullptr ? sectionTotal(table) : 0; }

DynamicStorage* sectionPool(const MessageTable* table, int section) {
  if (table == nullptr || section < 0 || section >= sectionTotal(table)) return nullptr;
  return read<DynamicStorage*>(table->root, rootHeader + section * rootSlot);
}

const char* sectionName(const MessageTable* table, int section) {
  const DynamicStorage* pool = sectionPool(table, section);
  return pool != nullptr ? pool->data : nullptr;
}

int findSection(const MessageTable* table, std::string_view name) {
  if (table == nullptr) return -1;
  name = cutAtNul(name);
  // addSection refuses names of nameField bytes or more, so such a name is reported as absent.
  if (name.size() >= static_cast<std::size_t>(nameField)) return -1;
  const auto it = table->sectionNumbers.find(std::string(name));
  return it != table->sectionNumbers.end() ? it->second : -1;
  return -1;
}

int addSection(MessageTable* table, std::string_view name) {
  if (table == nullptr) return refusedSection;
  name = cutAtNul(name);
  if (name.size() >= static_cast<std::size_t>(nameField)) return refusedSection;
  const int section = sectionTotal(table);
  // maximumSections equals refusedSection, so a valid section number can never be mistaken for a
  // refusal.
  if (section >= maximumSections) {
    warning("Message table: too many sections, section [" + std::string(name) + "] refused");
    return refusedSection;
  }
  DynamicStorage* pool = createPool(sectionPoolSize);
  if (pool == nullptr) return refusedSection;
  // The first reservation of the new pool covers the name field and the count; the root grows by
  // one slot for the pool pointer.
  if (reserve(pool, sectionHeader) != 0 || reserve(table->root, rootSlot) < 0) {
    destroyPool(pool);
    return refusedSection;
  }
  std::memcpy(pool->data, name.data(), name.size());
  write(pool, sectionCountField, std::int32_t{0});
  write(table->root, rootHeader + section * rootSlot, pool);
  // The count is raised only after the pointer is written, so sectionPool never hands out an
  // unwritten slot.
  write(table->root, rootCount, section + 1);
  table->indexes.resize(static_cast<std::size_t>(section) + 1);
  // emplace keeps the first section of a name; duplicates can only come from direct addSection
  // calls, since findOrAddSection checks first.
  table->sectionNumbers.emplace(std::string(name), section);
  return section;
}

int findOrAddSection(MessageTable* table, std::string_view name) {
  const int section = findSection(table, name);
  return section >= 0 ? section : addSection(table, name);
}

int entryCount(const MessageTable* table, int section) {
  const DynamicStorage* pool = sectionPool(table, section);
  return pool != nullptr ? read<std::int32_t>(pool, sectionCountField) : 0;
}

std::int32_t slotText(const DynamicStorage* section, std::int32_t index) {
  return read<std::int32_t>(section, sectionHeader + index * 4);
}

const char* entryText(const MessageTable* table, int section, int index) {
  const DynamicStorage* pool = sectionPool(table, section);
  if (pool == nullptr || index < 0 || index >= read<std::int32_t>(pool, sectionCountField)) return nullptr;
  return table->strings->data + slotText(pool, index);
}

int addEntry(MessageTable* table, int section, std::string_view text, std::int32_t originFile,
             std::uint16_t line) {
  DynamicStorage* pool = sectionPool(table, section);
  if (pool == nullptr) return -1;
  text = cutAtNul(text);
  const std::int32_t textOffset =
      storeRecord(table, text, EntryRecord{originFile, -1, line, static_cast<std::uint8_t>(parameterMode)});
  // Each entry reserves 8 bytes while its slot uses 4; the slot position comes from the count, not
  // from the reservation.
  if (textOffset < 0 || reserve(pool, entryReservation) < 0) return -1;
  const std::int32_t slot = read<std::int32_t>(pool, sectionCountField);
  write(pool, sectionHeader + slot * 4, textOffset);
  write(pool, sectionCountField, slot + 1);
  indexSlot(table->indexes[static_cast<std::size_t>(section)], text, slot);
  return 0;
}

int overloadEntry(MessageTable* table, int section, int index, std::string_view text,
                  std::int32_t originFile, std::uint16_t line) {
  DynamicStorage* pool = sectionPool(table, section);
  if (pool == nullptr || index < 0 || index >= read<std::int32_t>(pool, sectionCountField)) return -1;
  // The slot's current text becomes both the new record's previous link and the target of every
  // lone '+'.
  const std::int32_t older = slotText(pool, index);
  const std::string converted = withReferences(cutAtNul(text), older);
  const std::int32_t textOffset =
      storeRecord(table, converted, EntryRecord{originFile, older, line, static_cast<std::uint8_t>(parameterMode)});
  if (textOffset < 0) return -1;
  // The old key is read before the slot is overwritten, while the offset still names the old text.
  const std::optional<std::string_view> oldKey = entryKey(storedText(table, older));
  write(pool, sectionHeader + index * 4, textOffset);
  // A new key in the slot (only a direct caller can do that) makes the
  // section's index stale: it is rebuilt at its next use.
  if (entryKey(converted) != oldKey) {
    table->indexes[static_cast<std::size_t>(section)].valid = false;
  }
  return 0;
}

int setEntry(MessageTable* table, int section, std::string_view text, std::int32_t originFile,
             std::uint16_t line) {
  if (sectionPool(table, section) == nullptr) return -1;
  text = cutAtNul(text);
  // Leading blanks are dropped, so the stored text starts at its key.
  std::size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  text.remove_prefix(start);
  const std::optional<std::string_view> key = entryKey(text);
  if (!key) {
    // A loaded file line without '=' is reported with its file and line but returns 0; a program
    // call with such text fails with -1.
    if (originFile >= 0) {
      warning("load_messages: [file '" + std::string(storedText(table, originFile)) + "' line " +
              std::to_string(line) + "] Warning - incorrect format (missing '='): [" +
              sectionLabel(table, section) + "] " + std::string(text) + "\n");
      return 0;
    }
    warning("set_parameter : The program is trying to modify a non-parameter message: [" +
            sectionLabel(table, section) + "] " + std::string(text) + "\n");
    return -1;
  }
  // Only an exact-case match overloads an existing slot, so keys differing in case get separate
  // slots. A lookup folds case and finds the first of them in slot order.
  const std::int32_t slot = findSlot(table, section, *key, false);
  return slot >= 0 ? overloadEntry(table, section, slot, text, originFile, line)
                   : addEntry(table, section, text, originFile, line);
}

int set_parameter(MessageTable* table, int section, std::string_view text) {
  // Origin -1 is what originOf reports as "set by program".
  return setEntry(table, section, text, -1, 0);
}

std::int32_t storeFileName(MessageTable* table, std::string_view fileName) {
  if (table == nullptr) return -1;
  // The returned offset is what entries record as their origin file.
  return addString(table->strings, cutAtNul(fileName));
}

void shrinkTable(MessageTable* table) {
  if (table == nullptr) return;
  for (int section = 0; section < sectionTotal(table); ++section) shrink(sectionPool(table, section));
  shrink(table->strings);
  shrink(table->root);
}

std::int32_t findSlot(MessageTable* table, int section, std::string_view key, bool foldedKey) {
  const DynamicStorage* pool = sectionPool(table, section);
  if (pool == nullptr) return -1;
  const std::int32_t count = read<std::int32_t>(pool, sectionCountField);
  SectionIndex& index = table->indexes[static_cast<std::size_t>(section)];
  // A stale index is rebuilt from every slot in order, which restores the first-slot-per-key rule.
  if (!index.valid) {
    index = SectionIndex{};
    for (std::int32_t slot = 0; slot < count; ++slot) indexSlot(index, storedText(table, slotText(pool, slot)), slot);
  }
  const auto& map = foldedKey ? index.folded : index.exact;
  // A folded search folds the key as well, so "Path" and "PATH" both look up "path".
  const auto it = map.find(foldedKey ? foldCase(key) : std::string(key));
  return it != map.end() ? it->second : -1;
}

}  // namespace pc
