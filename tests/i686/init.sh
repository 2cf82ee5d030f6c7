#!/bin/sh
# First program of the emulated 32-bit system, run by busybox from its initial RAM disk. Disk 1
# holds the root, disk 2 a tar archive with the run's input, whose main.sh is run inside the
# root with the input beside it in /vk/in; what main.sh leaves in /vk/out is written to disk 3
# as a tar archive. Then the machine powers off, which ends the emulator.
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module; do
    insmod "/modules/$module.ko"
done </modules/order

# The disks appear once their driver has probed them.
tries=0
while [ ! -b /dev/vdc ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done

mount -t ext4 /dev/vda /root
rm -rf /root/vk
mkdir -p /root/vk/in /root/vk/out
tar -xf /dev/vdb -C /root/vk/in
mount -t proc proc /root/proc
mount -t sysfs sysfs /root/sys
mount -t devtmpfs devtmpfs /root/dev
mkdir -p /root/dev/pts /root/dev/shm
ln -s /proc/self/fd /root/dev/fd
mount -t devpts devpts /root/dev/pts
mount -t tmpfs tmpfs /root/dev/shm
mount -t tmpfs tmpfs /root/tmp

chroot /root /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    /bin/bash /vk/in/main.sh
echo "$?" >/root/vk/out/exit-status

# Whatever main.sh left running (Xvfb, Wine's server) would keep the root busy.
kill -9 -1
sleep 1
tar -cf /dev/vdc -C /root/vk out
umount /root/tmp /root/dev/shm /root/dev/pts /root/dev /root/sys /root/proc
umount /root
sync
poweroff -f
