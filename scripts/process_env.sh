# Sourced by the scripts that start the battle server and the headless clients.
#
# A battle's state is thousands of small heap objects (scene objects, components, Bullet's bodies and
# pairs), and every physics step visits most of them: on 4 KB pages nearly each visit misses the TLB.
# glibc's malloc backs its heap with transparent huge pages when asked to (the kernel's setting
# "madvise" or "always"), and a large top pad lets the heap grow in pieces big enough for them. The
# server's CPU is about a tenth lower (docs/PERFORMANCE.md). A GLIBC_TUNABLES of the caller's own, even
# an empty one, is kept.
export GLIBC_TUNABLES="${GLIBC_TUNABLES-glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864}"
