/*
 * Turns a recorded run into compact bytes and back, and decides whether a stored run still fits
 * this build. EncodeRun has WriteBody lay the run out through Writer, then compresses it behind a
 * ten-byte header; DecodeRun checks that header, decompresses and has ReadBody take the fields
 * back through Reader. WriteBody and ReadBody must agree on every field, its order and its width,
 * so a change to one needs the same change in the other. LoadRunForThisBuild adds the last test,
 * comparing the identity stored in the run with a hash made now by BuildIdentity, which relies on
 * SetCodeVersion having been called first.
 */
#include "src/game/RunFile.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/files/FileSystem.h"
#include "engine/files/SafeFile.h"

namespace sparkroll {
namespace {

// A float's bits and back (std::bit_cast is missing from the browser build's C++ library).
uint32_t BitsOf(float v) {
  // memcpy is the defined way to reinterpret the bits; a pointer cast would break the aliasing
  // rules.
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
float FloatOf(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

constexpr char kMagic[] = {'S', 'P', 'R', 'U', 'N', '1'};
constexpr size_t kMaxFile = 16u << 20;
// Bounds the size a header may claim, so that a damaged one cannot ask for up to 4 GB before
// decompression has even begun.
constexpr size_t kMaxBody = 64u << 20;
constexpr float kPathUnit = 256;  // path positions are kept in 1/256 of a unit

// One byte of these bits opens each frame and says which optional parts follow. They are part of
// the file format, so existing values must keep their meaning.
enum FrameFlags : uint8_t { kJump = 1, kNewDt = 2, kNewAxis = 4, kPointers = 8 };

std::string code_version;  // NOLINT: set once at start-up

// Appends values to a byte vector, low byte first by shifting, so the bytes do not depend on the
// machine's byte order.
class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void F32(float v) { U32(BitsOf(v)); }
  void Var(int64_t v) {  // zigzag, 7 bits a byte
    // Zigzag puts the sign in the lowest bit, so small values of either sign stay short: -1
    // becomes 1, 1 becomes 2. For 150, z is 300, written as 0xAC (the low seven bits with the
    // continue bit) and then 0x02.
    uint64_t z = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
    while (z >= 0x80) out_.push_back(static_cast<uint8_t>(z | 0x80)), z >>= 7;
    out_.push_back(static_cast<uint8_t>(z));
  }
  void Str(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::vector<uint8_t>& Bytes() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Reads what Writer wrote. Failure sticks: once a read passes the end, later reads return zero or
// empty without moving, so ReadBody can read on and test Ok once at the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  bool Ok() const { return ok_; }
  uint8_t U8() { return Need(1) ? in_[pos_++] : 0; }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_++]) << (8 * i);
    return v;
  }
  float F32() { return FloatOf(U32()); }
  // Takes at most ten bytes, enough for 64 bits at seven a byte; a tenth byte that still has its
  // continue bit set marks the input as damaged.
  int64_t Var() {
    uint64_t z = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      z |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    ok_ = false;
    return 0;
  }
  std::string Str() {
    const uint32_t n = U32();
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  /// A count of items of at least `min_bytes` each, refused when the rest cannot hold them.
  uint32_t Count(size_t min_bytes) {
    const uint32_t n = U32();
    // The product is taken in 64 bits so that a huge count cannot wrap round and pass. Checking
    // before the caller's resize keeps a damaged count from allocating far more items than the
    // file could hold.
    if (static_cast<uint64_t>(n) * min_bytes > in_.size() - pos_) ok_ = false;
    return ok_ ? n : 0;
  }
  bool AtEnd() const { return pos_ == in_.size(); }

 private:
  bool Need(size_t n) {
    // pos_ never exceeds the size, so the subtraction cannot wrap; comparing pos_ + n with the
    // size could overflow where size_t has 32 bits.
    if (!ok_ || in_.size() - pos_ < n) ok_ = false;
    return ok_;
  }
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void WriteBody(Writer& w, const RecordedRun& run) {
  w.Str(run.level);
  w.Str(run.identity);
  w.U32(static_cast<uint32_t>(run.width));
  w.U32(static_cast<uint32_t>(run.height));
  w.F32(run.finish_time);
  w.U32(static_cast<uint32_t>(run.sparks));
  w.U32(static_cast<uint32_t>(run.splits.size()));
  for (float s : run.splits) w.F32(s);
  w.U32(static_cast<uint32_t>(run.frames.size()));
  // Both sides start from zero. With a steady frame time and a still axis, the first frame costs
  // five bytes (flags and dt) and each later one without pointers only its flags byte.
  float dt = 0, axis = 0;
  for (const RunFrame& f : run.frames) {
    // Bit patterns, not values, decide "same", so that a replay gets back exactly what was recorded.
    const bool new_dt = BitsOf(f.dt) != BitsOf(dt);
    const bool new_axis = BitsOf(f.axis) != BitsOf(axis);
    w.U8(static_cast<uint8_t>((f.jump ? kJump : 0) | (new_dt ? kNewDt : 0) | (new_axis ? kNewAxis : 0) |
                              (f.pointers.empty() ? 0 : kPointers)));
    if (new_dt) w.F32(dt = f.dt);
    if (new_axis) w.F32(axis = f.axis);
    if (f.pointers.empty()) continue;
    w.U32(static_cast<uint32_t>(f.pointers.size()));
    for (const engine::PointerEvent& p : f.pointers) {
      w.Var(p.id);
      w.U8(static_cast<uint8_t>(p.phase));
      w.F32(p.screen.x);
      w.F32(p.screen.y);
    }
  }
  w.U32(static_cast<uint32_t>(run.path.size()));
  // Differences are taken between rounded values, not between the floats, so rounding errors do
  // not add up along the path. An x of 1.5 and then 1.51 rounds to 384 and 387, and is stored as
  // 384 and 3.
  int64_t t = 0, x = 0, y = 0;
  for (const PathPoint& p : run.path) {
    const auto qt = static_cast<int64_t>(std::lround(p.time * 1000));
    const auto qx = static_cast<int64_t>(std::lround(p.at.x * kPathUnit));
    const auto qy = static_cast<int64_t>(std::lround(p.at.y * kPathUnit));
    w.Var(qt - t);
    w.Var(qx - x);
    w.Var(qy - y);
    t = qt, x = qx, y = qy;
  }
}

bool ReadBody(Reader& r, RecordedRun& run) {
  run.level = r.Str();
  run.identity = r.Str();
  run.width = static_cast<int32_t>(r.U32());
  run.height = static_cast<int32_t>(r.U32());
  run.finish_time = r.F32();
  run.sparks = static_cast<int32_t>(r.U32());
  // The number given to Count is the smallest size of one item on disk: 4 for a float, 1 for a
  // frame's flags, 10 for a pointer (id, phase, two floats), 3 for a path point. Raising one above
  // the true minimum would refuse good files.
  run.splits.resize(r.Count(4));
  for (float& s : run.splits) s = r.F32();
  run.frames.resize(r.Count(1));
  float dt = 0, axis = 0;
  for (RunFrame& f : run.frames) {
    const uint8_t flags = r.U8();
    if (flags & kNewDt) dt = r.F32();
    if (flags & kNewAxis) axis = r.F32();
    f.dt = dt, f.axis = axis, f.jump = flags & kJump;
    if (!(flags & kPointers)) continue;
    f.pointers.resize(r.Count(10));
    for (engine::PointerEvent& p : f.pointers) {
      p.id = static_cast<int>(r.Var());
      const uint8_t phase = r.U8();
      // Checked before the cast, so that no value beyond the last phase enters the enum.
      if (phase > static_cast<uint8_t>(engine::PointerPhase::kUp)) return false;
      p.phase = static_cast<engine::PointerPhase>(phase);
      p.screen.x = r.F32();
      p.screen.y = r.F32();
    }
  }
  run.path.resize(r.Count(3));
  int64_t t = 0, x = 0, y = 0;
  for (PathPoint& p : run.path) {
    t += r.Var(), x += r.Var(), y += r.Var();
    p = {static_cast<float>(t) / 1000,
         {static_cast<float>(x) / kPathUnit, static_cast<float>(y) / kPathUnit}};
  }
  // Leftover bytes count as damage too, which catches a layout that no longer matches the
  // writer's.
  return r.Ok() && r.AtEnd();
}

uint64_t Fnv(uint64_t h, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

uint64_t FnvText(uint64_t h, const std::string& s) {
  // The extra byte is the string's terminating zero. It separates neighbouring texts, so "ab" then
  // "c" hashes differently from "a" then "bc".
  return Fnv(h, {reinterpret_cast<const uint8_t*>(s.data()), s.size() + 1});
}

// Every string in the scene that names a file of the assets folder: the maps, tile sets and sprites a
// level is made of.
void HashNamedFiles(const nlohmann::json& j, const std::string& assets_dir, uint64_t& h) {
  if (j.is_string()) {
    const std::string& name = j.get_ref<const std::string&>();
    if (name.ends_with(".tmj") || name.ends_with(".tsj") || name.ends_with(".tmx") ||
        name.ends_with(".tsx")) {
      // The name goes in even when the file cannot be read, so a changed reference changes the
      // hash by itself.
      h = FnvText(h, name);
      if (auto bytes = engine::ReadFile(assets_dir + "/" + name, kMaxFile)) h = Fnv(h, *bytes);
    }
  } else if (j.is_structured()) {
    for (const auto& item : j) HashNamedFiles(item, assets_dir, h);
  }
}

}  // namespace

engine::Vec2 PathPosition(const std::vector<PathPoint>& path, float time) {
  if (path.empty()) return {};
  // Finds the first point later than `time`, which needs the path sorted by time. Times outside
  // the path give its first or last position. Between points at 1.0 s with x 2 and 1.5 s with x 4,
  // a time of 1.25 gives k = 0.5 and x = 3.
  const auto after = std::upper_bound(path.begin(), path.end(), time,
                                      [](float t, const PathPoint& p) { return t < p.time; });
  if (after == path.begin()) return path.front().at;
  if (after == path.end()) return path.back().at;
  const PathPoint& a = *(after - 1);
  const float k = after->time > a.time ? (time - a.time) / (after->time - a.time) : 0;
  return {a.at.x + (after->at.x - a.at.x) * k, a.at.y + (after->at.y - a.at.y) * k};
}

std::vector<uint8_t> EncodeRun(const RecordedRun& run) {
  Writer body;
  WriteBody(body, run);
  // The buffer starts at zlib's worst case; compress2 then sets packed_size to the bytes used, and
  // the resize below cuts off the rest.
  uLongf packed_size = compressBound(body.Bytes().size());
  std::vector<uint8_t> out(sizeof kMagic + 4 + packed_size);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  const auto raw = static_cast<uint32_t>(body.Bytes().size());
  for (int i = 0; i < 4; ++i) out[sizeof kMagic + i] = static_cast<uint8_t>(raw >> (8 * i));
  compress2(out.data() + sizeof kMagic + 4, &packed_size, body.Bytes().data(), body.Bytes().size(), 9);
  out.resize(sizeof kMagic + 4 + packed_size);
  return out;
}

engine::Result<RecordedRun> DecodeRun(std::span<const uint8_t> bytes, const std::string& source) {
  const auto fail = [&source](const std::string& why) { return engine::Error{source + ": " + why}; };
  if (bytes.size() < sizeof kMagic + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a recorded run of this game");
  uint32_t raw = 0;
  for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>(bytes[sizeof kMagic + i]) << (8 * i);
  if (raw > kMaxBody) return fail("the recorded run is too large");
  std::vector<uint8_t> body(raw);
  // Holds the room available on the way in and the bytes produced on the way out, so the test
  // below also refuses a body shorter than the header claims.
  uLongf size = raw;
  if (uncompress(body.data(), &size, bytes.data() + sizeof kMagic + 4, bytes.size() - sizeof kMagic - 4) !=
          Z_OK ||
      size != raw)
    return fail("the recorded run is damaged (it does not decompress)");
  Reader r(body);
  RecordedRun run;
  if (!ReadBody(r, run)) return fail("the recorded run is damaged (its frames do not add up)");
  return run;
}

void SetCodeVersion(const std::string& version) {
  code_version = version;
}

std::string BuildIdentity(const std::string& assets_dir, const std::string& level) {
  // The seed, the order of the parts and the hashing itself all shape the identity; changing any
  // of them makes runs already on disk be refused.
  uint64_t h = FnvText(1469598103934665603ull, code_version);
  h = FnvText(h, level);
  if (auto scene = engine::ReadFile(assets_dir + "/scenes/" + level + ".json", kMaxFile)) {
    h = Fnv(h, *scene);
    // With exceptions switched off, malformed JSON gives a discarded value that is neither string
    // nor structure, so it adds nothing beyond the raw bytes hashed above.
    HashNamedFiles(nlohmann::json::parse(scene->begin(), scene->end(), nullptr, false), assets_dir, h);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string BestRunPath(const std::string& directory, const std::string& level) {
  return directory + "/best-" + level + ".run";
}

engine::Result<RecordedRun> LoadRunForThisBuild(const std::string& path, const std::string& assets_dir) {
  auto bytes = engine::ReadFile(path, kMaxFile);
  if (!bytes) return engine::Error{bytes.error()};
  auto run = DecodeRun(*bytes, path);
  if (!run) return run;
  // The level comes from the run itself, not from the file's name, so a renamed file is still
  // checked against the level it was recorded on.
  if (run->identity != BuildIdentity(assets_dir, run->level))
    return engine::Error{path + ": recorded by another build of the game or another version of " +
                         run->level + " (build " + run->identity + ", this one is " +
                         BuildIdentity(assets_dir, run->level) +
                         "); it would not replay the same, so it is not replayed"};
  return run;
}

}  // namespace sparkroll
