# The emulated 32-bit PC of the i686 ring: where its prepared system is kept, and one boot of it.
# Sourced by prepare.sh and run.sh.

i686_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The prepared system lives outside the repository, once per machine, in a folder named after
# a hash of the files it is made from: a change to them makes a new one.
system_cache() {
    if [ -n "${XDG_CACHE_HOME:-}" ]; then
        echo "$XDG_CACHE_HOME/vorkalindex-i686"
    elif [ "$(id -u)" -eq 0 ]; then
        echo /var/cache/vorkalindex-i686
    else
        echo "$HOME/.cache/vorkalindex-i686"
    fi
}

system_dir() {
    local recipe
    recipe=$(cd "$i686_here" && cat prepare.sh init.sh guest-prepare.sh | sha256sum | cut -c1-16)
    echo "$(system_cache)/$recipe"
}

# Boots the system in SYSTEM with INPUT_DIR as the run's input (its main.sh is run) and
# unpacks what the run wrote into OUT_DIR/out. The serial console goes to LOG. With
# "snapshot", the root's changes are dropped at the end.
boot_machine() { # boot_machine SYSTEM INPUT_DIR OUT_DIR LOG TIMEOUT_SECONDS [snapshot]
    local system=$1 input=$2 out=$3 log=$4 limit=$5 snapshot=${6:-}
    # The guest's flushes are not passed on (cache=unsafe): the emulator writes everything back
    # when it ends, and the package manager's many flushes would slow the disk down.
    local root="file=$system/root.img,format=raw,if=virtio,cache=unsafe"
    [ "$snapshot" = snapshot ] && root+=",snapshot=on"
    mkdir -p "$out"
    tar -cf "$out/input.img" -C "$input" .
    rm -f "$out/output.img"
    truncate -s 512M "$out/output.img"
    local status=0
    timeout "$limit" qemu-system-i386 -machine pc -m 2048 -smp 2 -accel tcg,thread=multi \
        -nographic -no-reboot -nic none -kernel "$system/vmlinuz" -initrd "$system/initrd.img" \
        -append "console=ttyS0 panic=-1 quiet" \
        -drive "$root" \
        -drive "file=$out/input.img,format=raw,if=virtio,readonly=on" \
        -drive "file=$out/output.img,format=raw,if=virtio,cache=unsafe" </dev/null >"$log" 2>&1 || status=$?
    rm -rf "$out/out"
    tar -xf "$out/output.img" -C "$out" 2>/dev/null || true
    rm -f "$out/input.img" "$out/output.img"
    return $status
}
