// The draft file: kept, found, dropped.
#include "app/editor/draft.h"

#include "app/player_files.h"
#include "base/os.h"

namespace zk {

bool EdDraft::Keep(const EdDraftForm& draft) { return SavePlayerBytes(DraftFile(), EncodeDraft(draft)); }

std::optional<EdDraftForm> EdDraft::Find() {
  const PlayerFile file = DraftFile();
  if (file.own.empty()) return std::nullopt;
  // Only a plain file: a pipe could hold up the frame that reads it.
  if (PathKindOs(file.own) != PathKind::kFile) return std::nullopt;
  std::unique_ptr<Stream> in = OpenPlayerFile(file);
  if (!in || in->Size() > kMaxBytes) return std::nullopt;
  const std::string bytes = in->ReadRest();
  in->Close();
  return DecodeDraft(bytes);
}

void EdDraft::Drop() {
  const PlayerFile file = DraftFile();
  if (!file.own.empty() && PathKindOs(file.own) == PathKind::kFile) RemovePlayerFile(file.own);
}

}  // namespace zk
