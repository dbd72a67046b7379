// The dBase layer on a subject-lines table of 20,000 rows and 27 fields: writing it,
// reopening it and walking it in the order of a two-field tag, beside writing and
// reading the same bytes with plain buffered file I/O. Prints rows per second for
// each step (processor time, best of five runs) and the layer's cost as a ratio to
// plain I/O.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;

namespace {

constexpr int kRows = 20000;

// Position in this vector is the column number used everywhere else: makeRows fills values in this
// order, and setInt, setString, asInt and view take the same index. The names "N" and "GRUP" also
// get special values in makeRows.
std::vector<FieldDef> asigFields() {
  std::vector<FieldDef> f = {smallIntField("N"), smallIntField("N2"), smallIntField("ID")};
  for (const char* name : {"ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV"})
    f.push_back(charField(name, 10));
  f.push_back(charField("NALUM", 4));
  f.push_back(charField("NHORAS", 3));
  f.push_back(charField("SESI", 28));
  f.push_back(charField("TIPO", 1));
  f.push_back(charField("NCON", 3));
  f.push_back(charField("SESICON", 28));
  f.push_back(charField("NCONFLEX", 3));
  f.push_back(charField("NIVELCON", 2));
  f.push_back(charField("EDIFICIO", 1));
  f.push_back(charField("PREF", 80));
  f.push_back(smallIntField("PROFN"));
  f.push_back(smallIntField("GRUPN"));
  f.push_back(smallIntField("AULAN"));
  f.push_back(charField("CUAD1", 200));
  f.push_back(charField("CUAD2", 200));
  return f;
}

// Nineteen single-field tags and one expression tag. The walk in main selects "GRUPASIG" by name,
// so the two must change together.
std::vector<TagDef> asigTags() {
  std::vector<TagDef> t;
  for (const char* name : {"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4",
                           "ACTIV", "NCON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN", "GRUPN", "AULAN"})
    t.push_back(tag(name));
  t.push_back(expressionTag("GRUPASIG", "GRUP+ASIG"));
  return t;
}

// The value of field f in row r, as text or number (prepared before timing).
struct Value {
  // True means the value is in n, false that it is in s; the other stays zero or empty.
  bool number;
  long long n;
  std::string s;
};

std::vector<std::vector<Value>> makeRows(const std::vector<FieldDef>& fields) {
  std::vector<std::vector<Value>> rows(kRows);
  unsigned seed = 12345;
  // The fixed seed makes every execution write the same rows. The result drops the low 16 bits and
  // lies in 0 to 32767.
  auto rnd = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int r = 0; r < kRows; ++r) {
    std::vector<Value>& fila = rows[static_cast<std::size_t>(r)];
    for (const FieldDef& f : fields) {
      if (f.type == FieldType::Numeric) {
        // N numbers the rows from 1 to 20000; the other numeric fields get 0 to 4999, so their
        // values repeat.
        fila.push_back({true, f.name == "N" ? r + 1 : static_cast<long long>(rnd() % 5000), {}});
      } else {
        const auto ancho = static_cast<unsigned>(f.width);
        // Narrow fields get 1 to width letters, wide ones from half the width to one less: width
        // 28 gives 14 to 27, width 200 gives 100 to 199.
        int len =
            f.width <= 10 ? 1 + static_cast<int>(rnd() % ancho) : f.width / 2 + static_cast<int>(rnd() % (ancho / 2));
        std::string s;
        for (int i = 0; i < len; ++i) s.push_back(static_cast<char>('A' + rnd() % 26));
        // Only 60 distinct groups, so GRUP alone repeats heavily and ASIG has to order the rows
        // within a group. The literal is split because "\xBAESO" would take the E as a further hex
        // digit.
        if (f.name == "GRUP") s = std::to_string(1 + rnd() % 60) + "\xBA" + "ESO";  // "1ºESO"
        fila.push_back({false, 0, s});
      }
    }
  }
  return rows;
}

// Processor time of the process (user and system), so that other work on a busy
// machine does not count; the steps are single-threaded.
double cpuSeconds() {
  timespec ts{};
  // Time spent blocked on the disk is not counted either, so the ratios compare processing work
  // rather than the device.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs f five times and keeps the smallest time, as disturbances mostly add to it. Each step
// passed in must therefore be repeatable from its own start.
double seconds(const std::function<void()>& f) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    double t0 = cpuSeconds();
    f();
    best = std::min(best, cpuSeconds() - t0);
  }
  return best;
}

// Both times are seconds for kRows rows. With 0.2 for the layer and 0.01 for plain I/O it prints
// 100000 and 2000000 rows/s, ratio 20.
void report(const char* step, double layer, double plain) {
  std::printf("%-36s %10.0f rows/s   plain I/O %10.0f rows/s   ratio %5.2f\n", step, kRows / layer, kRows / plain,
              layer / plain);
}

}  // namespace

int main() {
  // A writable array, because mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/bench-dbf-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  fs::path dir = tmpl;
  fs::path file = dir / "asig.dbf";
  auto fields = asigFields();
  auto rows = makeRows(fields);
  int nf = static_cast<int>(fields.size());

  auto writeRows = [&](Table& t) {
    for (const auto& row : rows) {
      t.append();
      for (int i = 0; i < nf; ++i) {
        const Value& v = row[static_cast<std::size_t>(i)];
        if (v.number)
          t.setInt(i, v.n);
        else
          t.setString(i, v.s);
      }
      t.post();
    }
  };
  // Creating the table and closing it are inside the timing, and each run creates it again at the
  // same path.
  double writePosted = seconds([&] {
    Table::create(file, fields, asigTags());
    Table t(file);
    writeRows(t);
    t.close();
  });
  double writeBatched = seconds([&] {
    Table::create(file, fields, asigTags());
    Table t(file);
    // Declared after t, so it is destroyed first, while the table still exists.
    Table::Batch batch(t);
    writeRows(t);
  });

  // The same bytes through stdio: the header, then one write per record.
  std::string bytes;
  {
    // Reads the table left by the last batched run, which the reopen and walk steps also use.
    FILE* in = std::fopen(file.c_str(), "rb");
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
    std::fclose(in);
  }
  // Little-endian sizes from the dBase header: bytes 0x81 0x03 give 129 + 3 * 256 = 897. The
  // unsigned casts stop bytes above 0x7F from sign-extending.
  std::size_t headerSize =
      std::size_t{static_cast<unsigned char>(bytes[8])} | std::size_t{static_cast<unsigned char>(bytes[9])} << 8;
  std::size_t recordSize =
      std::size_t{static_cast<unsigned char>(bytes[10])} | std::size_t{static_cast<unsigned char>(bytes[11])} << 8;
  fs::path plainFile = dir / "plain.bin";
  double plainWrite = seconds([&] {
    FILE* out = std::fopen(plainFile.c_str(), "wb");
    std::fwrite(bytes.data(), 1, headerSize, out);
    for (int r = 0; r < kRows; ++r)
      std::fwrite(bytes.data() + headerSize + static_cast<std::size_t>(r) * recordSize, 1, recordSize, out);
    // The dBase end-of-file mark, one byte after the last record.
    std::fputc(0x1A, out);
    std::fclose(out);
  });
  long long plainSum = 0;
  double plainRead = seconds([&] {
    FILE* in = std::fopen(plainFile.c_str(), "rb");
    std::vector<char> head(headerSize), rec(recordSize);
    if (std::fread(head.data(), 1, headerSize, in) != headerSize) std::exit(3);
    plainSum = 0;
    for (int r = 0; r < kRows; ++r) {
      if (std::fread(rec.data(), 1, recordSize, in) != recordSize) break;
      // Touches one byte of each record, at offsets 1 to 6, past the deletion flag at 0.
      plainSum += rec[static_cast<std::size_t>(1 + r % 6)];
    }
    std::fclose(in);
  });

  double reopen = seconds([&] {
    Table t(file);
    if (t.recordCount() != kRows) std::exit(2);
  });
  long long sum = 0;
  double walk = seconds([&] {
    Table t(file);
    t.setTag("GRUPASIG");
    // Reset in each run, so the printed checksum covers one walk and not five.
    sum = 0;
    for (t.first(); !t.eof(); t.next()) {
      RowView row = t.row();
      for (int i = 0; i < nf; ++i) {
        if (fields[static_cast<std::size_t>(i)].type == FieldType::Numeric)
          sum += row.asInt(i);
        else
          sum += static_cast<long long>(row.view(i).size());
      }
    }
  });

  std::printf("asig-like table: %d rows, %d fields, %zu bytes a record, %zu bytes\n", kRows, nf, recordSize,
              bytes.size());
  report("write, flushed at every post", writePosted, plainWrite);
  report("write, one batch", writeBatched, plainWrite);
  report("reopen (read and check)", reopen, plainRead);
  report("reopen, walk by GRUP+ASIG, read all", walk, plainRead);
  // Printing the sums keeps the compiler from dropping the reads that feed them.
  std::printf("(checksums %lld %lld)\n", sum, plainSum);
  fs::remove_all(dir);
  return 0;
}
