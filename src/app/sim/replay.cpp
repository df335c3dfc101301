/*
 * Turns the input of each frame into a snapshot, packs the snapshots with the run's starting state
 * into one checksummed byte string, and plays them back as presses and releases. EncodeReplay and
 * DecodeReplay walk the same layout in the same order: magic, version, a JSON start block, the
 * frame count and packed frames, the checkpoints, and a CRC over everything before it. The frame
 * coder, the frame decoder and the playback each compare with the previous frame, starting from a
 * default InputFrame, so the three have to agree on that start. WriteReplay and ReadReplay put
 * files around the codec and report failures as text.
 */
#include "app/sim/replay.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace app::sim {

using platform::InputState;
using platform::Key;
using platform::PrefEntry;
using platform::PrefType;
using Json = nlohmann::ordered_json;

// A key's enum value is its bit number in the mask, so a value of 64 or more would have no bit to
// go to.
static_assert(static_cast<int>(Key::Count) <= 64, "the held keys are one 64-bit mask");

namespace {

constexpr std::string_view kMagic = "LWREPLAY";
// Far beyond any attempt (a 600 s attempt has 36000 frames): a larger count is damage.
constexpr uint32_t kMaxFrames = 10'000'000;
// 256u << 20 is 268,435,456 bytes. Reader::Block refuses a longer block, and ReadReplay refuses a
// file of more than twice this size.
constexpr uint32_t kMaxBlock = 256u << 20;

// Each bit says that its field follows the flag byte, in the order pointer, buttons, stick, keys.
// A flag byte of 0 is taken for something else: it starts a run of unchanged frames. These values
// are part of the file format.
enum FrameFlags : uint8_t { kPointer = 1, kButtons = 2, kStick = 4, kKeys = 8 };

// Numbers go out lowest byte first by shifting, so the file does not depend on the machine's byte
// order: 0x12345678 becomes 78 56 34 12.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Stores the float's bits rather than a rounded text, so that playback gets exactly the value
    // that was recorded.
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        U32(bits);
    }
    // Seven bits per byte, lowest first, with the high bit set while more follow. 300 becomes AC
    // 02: its low seven bits are 0x2C, marked as 0xAC, and 300 >> 7 is 2.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    void Bytes(std::string_view b) { out_.append(b); }
    /// A block: its length, then its bytes.
    void Block(std::string_view b) {
        U32(static_cast<uint32_t>(b.size()));
        Bytes(b);
    }
    // Mutable, so that the encoders can move the finished string out. EncodeReplay also reads it
    // midway for the checksum.
    std::string& out() { return out_; }

private:
    std::string out_;
};

/// Reads what Writer wrote; every read fails (and stays failed) past the end.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    // Failure sticks, so a caller may read several values in a row and check once. A failed number
    // read gives 0, which looks like real data until this is asked.
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == in_.size(); }
    uint8_t U8() {
        if (!Need(1)) return 0;
        return static_cast<uint8_t>(in_[pos_++]);
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        // The widening comes before the shift: shifting a 32-bit value by 32 or more is undefined.
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
        return v;
    }
    float F32() {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // At most ten bytes, with shifts 0 to 63; a tenth byte that still announces another is a
    // failure. Past the end, U8 gives 0, whose clear high bit ends the loop, and ok() then tells
    // the caller.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;
        return 0;
    }
    // The result is a view into the input, not a copy, so the input has to outlive it.
    std::string_view Bytes(size_t n) {
        if (!Need(n)) return {};
        std::string_view b = in_.substr(pos_, n);
        pos_ += n;
        return b;
    }
    std::string_view Block() {
        const uint32_t n = U32();
        if (n > kMaxBlock) ok_ = false;
        return ok_ ? Bytes(n) : std::string_view();
    }

private:
    bool Need(size_t n) {
        // Compares with what is left instead of adding n to pos_, a sum that could wrap for a huge
        // n. pos_ never passes the size, so the subtraction cannot go below zero.
        if (ok_ && in_.size() - pos_ >= n) return true;
        ok_ = false;
        return false;
    }
    std::string_view in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// ordered_json keeps the fields in the order written here, so equal replays give equal text. A
// gameData of null means none was there, which ReadStart keeps apart from an empty string. Field
// names and kinds have to match the checks in ReadStart.
Json StartJson(const Replay& r) {
    Json prefs = Json::array();
    // Each entry: key, the store's name of its type ("int", "float", "string"), value.
    for (const PrefEntry& e : r.prefs) {
        Json value = e.type == PrefType::Int     ? Json(e.intValue)
                     : e.type == PrefType::Float ? Json(e.floatValue)
                                                 : Json(e.stringValue);
        prefs.push_back(Json::array({e.key, platform::PrefTypeName(e.type), std::move(value)}));
    }
    return Json{{"runSeed", r.runSeed},
                {"attempt", r.attempt},
                {"engineSeed", r.engineSeed},
                {"scene", r.scene},
                {"screen", {r.screenWidth, r.screenHeight}},
                {"frameSeconds", r.frameSeconds},
                {"prefs", std::move(prefs)},
                {"gameData", r.gameData ? Json(*r.gameData) : Json(nullptr)},
                {"report", r.report}};
}

/// The start block into `r`; false when a field is missing or of the wrong kind.
bool ReadStart(const Json& j, Replay& r) {
    if (!j.is_object()) return false;
    // On a const Json, operator[] must not be used with a missing key, so each lookup follows a
    // contains check.
    const Json* screen = j.contains("screen") ? &j["screen"] : nullptr;
    const Json* prefs = j.contains("prefs") ? &j["prefs"] : nullptr;
    if (!screen || !screen->is_array() || screen->size() != 2 || !prefs || !prefs->is_array())
        return false;
    // The seeds use the full 64 bits, so they are required to be unsigned; a negative number or a
    // fraction is refused.
    for (const char* key : {"runSeed", "engineSeed"})
        if (!j.contains(key) || !j[key].is_number_unsigned()) return false;
    for (const char* key : {"attempt", "scene"})
        if (!j.contains(key) || !j[key].is_number_integer()) return false;
    if (!j.contains("frameSeconds") || !j["frameSeconds"].is_number() || !j.contains("report") ||
        !j["report"].is_string() || !j.contains("gameData"))
        return false;
    if (!(*screen)[0].is_number_integer() || !(*screen)[1].is_number_integer()) return false;
    // From here on r is being filled, and a later false leaves it half done. DecodeReplay then
    // drops the whole object.
    r.runSeed = j["runSeed"].get<uint64_t>();
    r.engineSeed = j["engineSeed"].get<uint64_t>();
    r.attempt = j["attempt"].get<int>();
    r.scene = j["scene"].get<int>();
    r.screenWidth = (*screen)[0].get<int>();
    r.screenHeight = (*screen)[1].get<int>();
    r.frameSeconds = j["frameSeconds"].get<float>();
    r.report = j["report"].get<std::string>();
    if (j["gameData"].is_string())
        r.gameData = j["gameData"].get<std::string>();
    else if (!j["gameData"].is_null())
        return false;
    for (const Json& p : *prefs) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_string() || !p[1].is_string()) return false;
        PrefEntry e;
        e.key = p[0].get<std::string>();
        const std::string type = p[1].get<std::string>();
        // The type name and the kind of the value must both fit. "float" also takes a whole
        // number, while "int" refuses a fraction.
        if (type == "int" && p[2].is_number_integer()) {
            e.type = PrefType::Int;
            e.intValue = p[2].get<int32_t>();
        } else if (type == "float" && p[2].is_number()) {
            e.type = PrefType::Float;
            e.floatValue = p[2].get<float>();
        } else if (type == "string" && p[2].is_string()) {
            e.type = PrefType::String;
            e.stringValue = p[2].get<std::string>();
        } else {
            return false;
        }
        r.prefs.push_back(std::move(e));
    }
    return true;
}

// Writes only what changed since the previous frame, and counts frames that changed nothing. 100
// frames equal to the default InputFrame take two bytes, 00 64; a next frame where only the
// buttons change to 1 takes 02 01.
std::string EncodeFrames(const std::vector<InputFrame>& frames) {
    Writer w;
    InputFrame last;
    for (size_t i = 0; i < frames.size();) {
        const InputFrame& f = frames[i];
        // An unchanged frame has to be handled here: below it would get a flag byte of 0 with no
        // count after it, and the decoder would take the next frame's flags for the run length.
        if (f == last) {
            size_t run = 1;
            while (i + run < frames.size() && frames[i + run] == last) ++run;
            w.U8(0);
            w.Varint(run);
            i += run;
            continue;
        }
        uint8_t flags = 0;
        if (f.pointer != last.pointer) flags |= kPointer;
        if (f.buttons != last.buttons) flags |= kButtons;
        if (f.stick != last.stick) flags |= kStick;
        if (f.keys != last.keys) flags |= kKeys;
        w.U8(flags);
        if (flags & kPointer) {
            w.F32(f.pointer.x);
            w.F32(f.pointer.y);
        }
        if (flags & kButtons) w.U8(f.buttons);
        if (flags & kStick) {
            w.F32(f.stick.x);
            w.F32(f.stick.y);
        }
        if (flags & kKeys) w.U64(f.keys);
        last = f;
        ++i;
    }
    return std::move(w.out());
}

// Undoes EncodeFrames by carrying one frame along and overwriting only the flagged fields. It
// succeeds only when exactly count frames use up exactly all the bytes.
bool DecodeFrames(std::string_view bytes, uint32_t count, std::vector<InputFrame>& out) {
    Reader r(bytes);
    InputFrame f;
    // The count comes from the file; DecodeReplay has held it to kMaxFrames before this reserve.
    out.reserve(count);
    while (out.size() < count) {
        const uint8_t flags = r.U8();
        // Has to come before the test for 0, since a read past the end also gives 0 and would pass
        // for a run.
        if (!r.ok()) return false;
        if (flags == 0) {
            const uint64_t run = r.Varint();
            // A run of 0 would add nothing, and one that is too long would overshoot the count:
            // with 90 of 100 frames decoded, at most 10 are accepted.
            if (!r.ok() || run == 0 || run > count - out.size()) return false;
            out.insert(out.end(), static_cast<size_t>(run), f);
            continue;
        }
        // The length of an unknown field cannot be known, so nothing after such a flag could be
        // read in step.
        if (flags & ~(kPointer | kButtons | kStick | kKeys)) return false;
        if (flags & kPointer) {
            f.pointer.x = r.F32();
            f.pointer.y = r.F32();
        }
        if (flags & kButtons) f.buttons = r.U8();
        if (flags & kStick) {
            f.stick.x = r.F32();
            f.stick.y = r.F32();
        }
        if (flags & kKeys) f.keys = r.U64();
        if (!r.ok()) return false;
        out.push_back(f);
    }
    return r.atEnd();
}

}  // namespace

InputFrame CaptureInput(const InputState& input) {
    InputFrame f;
    f.pointer = input.pointerPosition();
    for (int b = 0; b < InputState::kButtons; ++b)
        if (input.PointerHeld(b)) f.buttons |= static_cast<uint8_t>(1u << b);
    f.stick = input.stick();
    // Starts at 1, so the key with value 0 is not recorded and bit 0 of the mask stays clear.
    // Playback skips the same key.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (input.KeyHeld(static_cast<Key>(k))) f.keys |= uint64_t{1} << k;
    return f;
}

// Turns snapshots back into events by comparing with the frame played before: a button held for 30
// frames gives one press, then one release on the frame where its bit clears. When the frames run
// out it returns false and leaves the input untouched.
bool InputPlayback::Next(InputState& input) {
    if (next_ >= frames_.size()) return false;
    const InputFrame& f = frames_[next_++];
    // The pointer moves before the buttons change, so that a press happens at the position of its
    // own frame.
    if (f.pointer != last_.pointer) input.SetPointerPosition(f.pointer);
    for (int b = 0; b < InputState::kButtons; ++b) {
        const uint8_t bit = static_cast<uint8_t>(1u << b);
        if ((f.buttons & bit) == (last_.buttons & bit)) continue;
        if (f.buttons & bit)
            input.PressPointer(b);
        else
            input.ReleasePointer(b);
    }
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const uint64_t bit = uint64_t{1} << k;
        if ((f.keys & bit) == (last_.keys & bit)) continue;
        if (f.keys & bit)
            input.PressKey(static_cast<Key>(k));
        else
            input.ReleaseKey(static_cast<Key>(k));
    }
    input.SetStick(f.stick);
    last_ = f;
    return true;
}

// The common reflected CRC-32, as used by zip and PNG: "123456789" gives 0xCBF43926. The table
// holds the result of eight single-bit steps for each byte value and is built once, on the first
// call.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string EncodeReplay(const Replay& r) {
    Writer w;
    w.Bytes(kMagic);
    w.U32(Replay::kVersion);
    // With the replace handler, text that is not valid UTF-8 is written with replacement
    // characters; the default handler would throw.
    w.Block(StartJson(r).dump(-1, ' ', false, Json::error_handler_t::replace));
    w.U32(static_cast<uint32_t>(r.frames.size()));
    w.Block(EncodeFrames(r.frames));
    w.U32(static_cast<uint32_t>(r.checkpoints.size()));
    for (uint32_t c : r.checkpoints) w.U32(c);
    // Must stay the last write: the sum covers all bytes before it, magic and version included,
    // and is computed before its own four bytes are appended.
    w.U32(Crc32(w.out()));
    return std::move(w.out());
}

ReplayRead DecodeReplay(std::string_view bytes) {
    // The least length is 8 + 8 = 16 bytes: the magic, then four each for version and checksum.
    // The cuts below rely on it.
    if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic)
        return {std::nullopt, "not a replay file"};
    Reader head(bytes.substr(kMagic.size()));
    const uint32_t version = head.U32();
    // Checked before the checksum, so that a file of another format is reported as that and not as
    // damaged.
    if (version != Replay::kVersion)
        return {std::nullopt, "replay format " + std::to_string(version) +
                                  "; this build plays format " + std::to_string(Replay::kVersion)};
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (Crc32(body) != tail.U32()) return {std::nullopt, "damaged replay (its checksum is wrong)"};

    // Skips the 12 bytes of magic and version. The body already ends before the checksum, so the
    // checkpoints must finish exactly at its end.
    Reader r(body.substr(kMagic.size() + 4));
    Replay replay;
    const std::string_view start = r.Block();
    const uint32_t frameCount = r.U32();
    const std::string_view frames = r.Block();
    const uint32_t checkpoints = r.U32();
    if (!r.ok() || frameCount > kMaxFrames || checkpoints > kMaxFrames)
        return {std::nullopt, "damaged replay (its blocks do not fit)"};
    // Stops at the first failed read, so a count larger than the data does not run on to its full
    // length.
    for (uint32_t i = 0; i < checkpoints && r.ok(); ++i) replay.checkpoints.push_back(r.U32());
    if (!r.ok() || !r.atEnd()) return {std::nullopt, "damaged replay (its blocks do not fit)"};
    // With exceptions off, bad JSON comes back as a discarded value, which the next line tests.
    const Json json = Json::parse(start, nullptr, false);
    if (json.is_discarded() || !ReadStart(json, replay))
        return {std::nullopt, "damaged replay (its start is unreadable)"};
    if (!DecodeFrames(frames, frameCount, replay.frames))
        return {std::nullopt, "damaged replay (its frames are unreadable)"};
    return {std::move(replay), {}};
}

// Writes a ".part" file next to the target and then renames it over the target, so a write that
// fails leaves an earlier replay at that path as it was. The same directory keeps the rename
// within one file system.
bool WriteReplay(const Replay& replay, const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string bytes = EncodeReplay(replay);
    const fs::path target(path);
    fs::path temp = target;
    temp += ".part";
    {
        // The stream has its own block so that it is closed before the rename; Windows does not
        // let an open file like this one be renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        // The message is built before the cleanup, because remove overwrites ec.
        error = "cannot write " + target.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

ReplayRead ReadReplay(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return {std::nullopt, "cannot open " + path + ": " + ec.message()};
    // Tested before the contents are loaded into memory; the limit comes to 512 MiB.
    if (size > 2 * uintmax_t{kMaxBlock}) return {std::nullopt, path + " is too large for a replay"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot open " + path};
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {std::nullopt, "cannot read " + path};
    return DecodeReplay(bytes);
}

}  // namespace app::sim
