#!/usr/bin/env bash
# Makes the emulated 32-bit system of the i686 ring: a Debian root for i386 with 32-bit Wine,
# Xvfb and xdotool on an ext4 disk image, the Debian 686 kernel and a small initial RAM disk of
# our own. Nothing 32-bit runs on this host: the packages are fetched and unpacked here, and
# installed by the emulated machine itself (guest-prepare.sh), which also boots the Wine
# prefix the tests start from. Needs neither mount nor binfmt_misc.
# Usage: prepare.sh SYSTEM_DIR; the system is complete once SYSTEM_DIR exists. Exits with 3
# when no packages can be fetched.
set -euo pipefail
source "$(dirname "$0")/machine.sh"
system=${1:?usage: prepare.sh SYSTEM_DIR}
suite=bookworm
# The preloader, which Debian recommends with wine32, keeps free the addresses Windows programs
# expect to load at.
packages=(wine32 wine32-preloader wine xvfb xdotool fonts-dejavu-core)
# The disk drivers the initial RAM disk loads, with what they need, in loading order.
modules=(virtio virtio_ring virtio_pci_legacy_dev virtio_pci_modern_dev virtio_pci virtio_blk
         crc16 crc32c_generic mbcache jbd2 ext4)
busybox_applets=(sh mount umount insmod mkdir rm tar chroot sleep kill sync poweroff)

# The Debian mirror this host's own packages come from.
mirror=$({ cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null || true; } |
    sed -nE 's,^(URIs:|deb)( +\[[^]]*\])? +(https?://[^ ]*/debian/?)( .*)?$,\3,p' | sed -n 1p)
[ -n "$mirror" ] || { echo "no Debian mirror in this host's package sources" >&2; exit 3; }

work="$system.part"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# A package tool of our own for i386, beside this host's and leaving its settings alone.
mkdir -p apt/etc/preferences.d apt/state/lists/partial apt/cache/archives/partial
touch apt/status
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >apt/etc/sources.list
apt=(-o "Dir::Etc=$PWD/apt/etc" -o "Dir::Etc::SourceList=$PWD/apt/etc/sources.list"
     -o Dir::Etc::SourceParts=/nonexistent -o "Dir::State=$PWD/apt/state"
     -o "Dir::State::status=$PWD/apt/status" -o "Dir::Cache=$PWD/apt/cache"
     -o APT::Architecture=i386 -o APT::Architectures::=i386 -o Debug::NoLocking=1
     -o Acquire::Languages=none -o APT::Sandbox::User=root -qq)
echo "fetching the i386 packages from $mirror"
# Exit status 3: this machine cannot fetch packages, a lack of the machine, not of the recipe.
apt-get "${apt[@]}" update --error-on=any ||
    { echo "cannot fetch packages from $mirror" >&2; exit 3; }
apt-get "${apt[@]}" install --download-only -y --no-install-recommends "${packages[@]}" >/dev/null
kernel_package=$(apt-cache "${apt[@]}" depends linux-image-686 |
    awk '$1 == "Depends:" && $2 ~ /^linux-image-[0-9]/ { print $2; exit }')
mkdir -p debs
(cd debs && apt-get "${apt[@]}" download "$kernel_package" busybox-static)

echo "unpacking the base system"
debootstrap --foreign --arch=i386 --variant=minbase "$suite" root "$mirror" >debootstrap.log
# Where proc cannot be mounted, the first stage leaves a link to the host's in its place.
if [ -L root/proc ]; then
    rm root/proc
    mkdir root/proc
fi
# Installed by the machine after the base system, without a network (guest-prepare.sh).
mkdir -p root/var/cache/vk-apt
mv apt/cache/archives root/var/cache/vk-apt/archives
mv apt/state/lists root/var/cache/vk-apt/lists
printf '%s\n' "${packages[@]}" >root/var/cache/vk-apt/packages
# The Wine prefix of the runs, made by guest-prepare.sh, with its own HOME. No offer to install
# Mono or Gecko (a dialog nobody answers) and no desktop menu entries for the links.
cat >root/etc/vorkalindex-wine.sh <<'END'
export WINEPREFIX=/var/lib/vorkalindex/prefix HOME=/var/lib/vorkalindex/home WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
END

echo "the kernel and its initial RAM disk"
dpkg-deb -x debs/linux-image-*.deb kernel
dpkg-deb -x debs/busybox-static_*.deb busybox
cp kernel/boot/vmlinuz-* vmlinuz
mkdir -p initrd/bin initrd/modules initrd/proc initrd/sys initrd/dev initrd/root
cp busybox/bin/busybox initrd/bin/
for applet in "${busybox_applets[@]}"; do
    ln -s busybox "initrd/bin/$applet"
done
for module in "${modules[@]}"; do
    cp "$(find kernel/lib/modules -name "$module.ko")" initrd/modules/
    echo "$module" >>initrd/modules/order
done
cp "$i686_here/init.sh" initrd/init
chmod +x initrd/init
(cd initrd && find . | cpio -o -H newc --quiet | gzip -1) >initrd.img

echo "the root disk"
mke2fs -q -t ext4 -d root root.img 6G

mkdir -p input
cp "$i686_here/guest-prepare.sh" input/
for phase in packages prefix; do
    echo "in the emulated machine: $phase"
    printf '#!/bin/bash\nexec /bin/bash /vk/in/guest-prepare.sh %s\n' "$phase" >input/main.sh
    boot_machine "$work" input "boot-$phase" "boot-$phase.log" 2400 || true
    if [ "$(cat "boot-$phase/out/exit-status" 2>/dev/null)" != 0 ]; then
        echo "the emulated machine failed at $phase (see $work/boot-$phase.log)" >&2
        exit 1
    fi
done

mkdir -p done
mv root.img vmlinuz initrd.img done/
mv done "$system"
cd /
rm -rf "$work"
