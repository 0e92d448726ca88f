# Sourced by the test command: two tiny file systems for the fault tests, one full and one read-only, mounted
# when the run is root. The tests find them through ORVO_FULL_DIR and ORVO_READ_ONLY_DIR and skip without them.
# ORVO_FAULTS_DIR moves the mount points away from build/faults, for a second run in the same tree.
ORVO_FAULTS_DIR="${ORVO_FAULTS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/faults}"

orvo_mount_faults() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "fault mounts: not root; the tests on a full and on a read-only file system will skip"
        return 0
    fi
    orvo_unmount_faults
    local full="$ORVO_FAULTS_DIR/full" readOnly="$ORVO_FAULTS_DIR/ro"
    mkdir -p "$full" "$readOnly"
    if ! mount -t tmpfs -o size=64k,mode=1777 orvo-full "$full" ||
        ! mount -t tmpfs -o size=64k,mode=1777 orvo-read-only "$readOnly"; then
        echo "fault mounts: mount failed; the tests on a full and on a read-only file system will skip"
        orvo_unmount_faults
        return 0
    fi
    # Filled to its last page, so that the first byte written to any new file there finds no room.
    dd if=/dev/zero of="$full/filler" bs=4k >/dev/null 2>&1 || true
    # A signature that was there before the file system became read-only.
    printf -- '-- \r\nAn older signature\r\n' >"$readOnly/Signature.txt"
    mount -o remount,ro "$readOnly"
    export ORVO_FULL_DIR="$full" ORVO_READ_ONLY_DIR="$readOnly"
}

orvo_unmount_faults() {
    local dir
    for dir in "$ORVO_FAULTS_DIR/full" "$ORVO_FAULTS_DIR/ro"; do
        if mountpoint -q "$dir" 2>/dev/null; then
            umount "$dir" || umount -l "$dir"
        fi
    done
    unset ORVO_FULL_DIR ORVO_READ_ONLY_DIR
}
