// The containment tree of one level: the nodes of its contours, the level
// that owns them, insertion, the outer-node list and the search for the
// deepest node holding a point.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/checked_array.h"
#include "contours/point.h"
#include "contours/zcontour.h"
#include "pockets/chain_index.h"
#include "pockets/edge_buckets.h"

namespace pc {

struct Pocket;

// One contour in its level's containment tree. Even depth: the outer contour
// of a region; odd depth: an island of its parent's region.
struct ContourNode {
  ZContour* contour = nullptr;      // not owned
  ContourNode* firstChild = nullptr;
  ContourNode* nextSibling = nullptr;
  ContourNode* parent = nullptr;
  Pocket* pocket = nullptr;         // not owned; cleared when the pocket is deleted
  // Set once the region has been handled by pocket building, whether or not
  // its pocket survived: a region is never taken twice.
  bool taken = false;
  // Search aids, owned with the node by its level: an index over the
  // contour's edges (built for big contours once they are tested often) and
  // a compact copy of the child chain (kept in step by addContourToLevel).
  std::int32_t edgeTests = 0;
  std::unique_ptr<EdgeBuckets> edgeBuckets{};
  std::unique_ptr<ChainIndex> childChain{};
};

// The nodes of a level, made in blocks: a level's nodes lie together in
// memory and cost no heap allocation each. Blocks never move, so nodes keep
// their addresses; they all go with the store.
class NodeStore {
 public:
  // Room for `count` more nodes in one block.
  void reserve(std::int32_t count);
  // A new node, not linked; the model's memory report when there is no room.
  ContourNode* make();

 private:
  struct Block {
    std::unique_ptr<ContourNode[]> nodes;
    std::int32_t size = 0;
    std::int32_t used = 0;
  };
  static constexpr std::int32_t kBlockNodes = 64;
  std::vector<Block> blocks_;
};

// One run of consecutive contours with exactly equal Z. Owns its nodes.
// The tree is built by addContourToLevel only; a chain linked by other means
// gets its compact copy from its links on first use.
struct ZLevel {
  ContourNode* root = nullptr;
  std::unique_ptr<CheckedArray<ContourNode*>> outerCache;
  std::unique_ptr<ChainIndex> rootChain;  // compact copy of the top-level chain
  NodeStore nodes;                        // every node of the tree

  ZLevel() = default;
  ZLevel(ZLevel&& other) noexcept;
  ZLevel& operator=(ZLevel&& other) noexcept;
  ZLevel(const ZLevel&) = delete;
  ZLevel& operator=(const ZLevel&) = delete;
  ~ZLevel() = default;  // the nodes go with their store
};

// Number of nodes in the level's tree, all depths.
std::int32_t nodeCount(const ZLevel& level);

// Inserts one contour into the level's containment tree. A level that will
// hold n contours may reserve its nodes first (level.nodes.reserve(n)).
void addContourToLevel(ZLevel& level, ZContour* contour);

// The level's outer nodes (even depth), each followed by the outer nodes
// nested inside its islands. The list is the level's cache, refilled per call.
CheckedArray<ContourNode*>& outerNodes(ZLevel& level);

// The deepest node of the level whose contour holds p: the first node of the
// top-level chain that holds it, then the first of that node's children that
// holds it, and so on; nullptr when no top-level contour holds p.
ContourNode* deepestNodeHolding(ZLevel& level, Point p);

}  // namespace pc
