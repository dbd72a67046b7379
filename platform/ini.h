#pragma once
// INI files with Windows semantics: sections and keys matched without regard to
// case, one line per value, blanks around names and values ignored, a value in
// matching quotes stripped of them, ';' comment lines kept. Every read sees the
// file as it is on disk now (another program may have changed it); every write
// rewrites the file atomically, keeping every other line and section as it was.
// Text is Windows-1252 bytes both ways, as on disk.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vardes {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
  // A number as Windows reads it: decimal, or hexadecimal with "0x"; the
  // default when missing or not a number.
  long readInteger(std::string_view section, std::string_view key, long def) const;
  bool readBool(std::string_view section, std::string_view key, bool def) const;

  // False (with `error`) when the file cannot be written; nothing changes then.
  bool writeString(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr);
  bool writeInteger(std::string_view section, std::string_view key, long value, std::string* error = nullptr);
  bool writeBool(std::string_view section, std::string_view key, bool value, std::string* error = nullptr);

  bool sectionExists(std::string_view section) const;
  bool valueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> readSections() const;
  // Keys of a section in file order.
  std::vector<std::string> readSection(std::string_view section) const;
  // "key=value" lines of a section in file order.
  std::vector<std::string> readSectionValues(std::string_view section) const;

  bool eraseSection(std::string_view section, std::string* error = nullptr);
  bool deleteKey(std::string_view section, std::string_view key, std::string* error = nullptr);
  // Replaces a whole section by these key/value pairs in one write.
  bool writeSection(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values,
                    std::string* error = nullptr);

 private:
  struct Line {
    std::string text;     // the line as on disk, without its ending
    std::string section;  // for headers: the section name
    std::string key;      // for key lines: the key
    std::string value;    // for key lines: the value, unquoted
    enum Kind { Other, Header, Entry } kind = Other;
  };
  struct Content {
    std::vector<Line> lines;
    std::string eol = "\r\n";
  };

  Content load() const;
  bool save(const Content& c, std::string* error);
  static Line parseLine(const std::string& text);
  // Index of a section's header line, or -1.
  static long findSection(const Content& c, std::string_view section);
  // Index of the line after the section's last entry (where new keys go).
  static std::size_t sectionInsertPoint(const Content& c, std::size_t header);
  static long findKey(const Content& c, std::size_t header, std::string_view key);

  std::filesystem::path path_;
};

}  // namespace vardes
