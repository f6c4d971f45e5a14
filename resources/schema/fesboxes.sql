-- The installation's four FES stimulator boxes, A to D, by their radio
-- addresses (those the FES hub simulator reports by default). Rows are added
-- only to an empty table, so a site's own boxes are never replaced.
insert into BLEDeviceMsg (deviceNo, deviceMac)
select column1, column2
from (values (1, '0A0B0C0D0E01'), (2, '0A0B0C0D0E02'), (3, '0A0B0C0D0E03'), (4, '0A0B0C0D0E04'))
where not exists (select 1 from BLEDeviceMsg);
