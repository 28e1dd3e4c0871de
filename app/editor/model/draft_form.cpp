// The draft's bytes, written and read.
#include "app/editor/model/draft_form.h"

#include <algorithm>

namespace zk {
namespace {

constexpr std::string_view kFirstLine = "Zugkraft-Entwurf 1";

// The next line of bytes from at (without its LF); none without an LF.
std::optional<std::string_view> Line(std::string_view bytes, std::size_t& at) {
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(at, end - at);
  at = end + 1;
  return line;
}

}  // namespace

std::string EncodeDraft(const EdDraftForm& draft) {
  std::string name = ToUtf8(draft.name);
  // A name read from a file's name may hold anything: no line may break.
  std::replace_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, '?');
  return std::string(kFirstLine) + "\n" + name + "\n" + (draft.named ? "1" : "0") + " " + (draft.saved ? "1" : "0") +
         "\n" + level_file::EncodeLevel(draft.records);
}

std::optional<EdDraftForm> DecodeDraft(std::string_view bytes) {
  std::size_t at = 0;
  const auto first = Line(bytes, at);
  const auto name = Line(bytes, at);
  const auto flags = Line(bytes, at);
  if (!first || *first != kFirstLine || !name || !flags || flags->size() != 3 || (*flags)[1] != ' ') return std::nullopt;
  if (std::any_of(name->begin(), name->end(), [](char c) { return static_cast<unsigned char>(c) < 32; })) {
    return std::nullopt;
  }
  const auto flag = [](char c) -> std::optional<bool> {
    if (c == '0' || c == '1') return c == '1';
    return std::nullopt;
  };
  const auto named = flag((*flags)[0]), saved = flag((*flags)[2]);
  if (!named || !saved) return std::nullopt;
  EdDraftForm draft;
  level_file::Decoded level = level_file::DecodeLevel(bytes.substr(at));
  if (!level.records) return std::nullopt;
  draft.records.swap(*level.records);
  draft.name = FromUtf8(*name);
  draft.named = *named;
  draft.saved = *saved;
  return draft;
}

}  // namespace zk
