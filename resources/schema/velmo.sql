-- The patient database (DependFile/DBFile/Velmo.db).
--
-- The installation feeds this file to sqlite3 to create a new database, and the
-- console runs its statements at start-up to add the tables an existing file
-- lacks. Every statement creates one table "if not exists" and ends with ";";
-- comments start with "--" and run to the end of the line.
--
-- Kinds of values: integers as integer, lengths and resistances as real, texts
-- as text. Dates are stored as text "yyyy-MM-dd", date-times as text in the ISO
-- form Qt writes them ("yyyy-MM-ddThh:mm:ss.zzz"), so that they sort
-- chronologically.

-- One row per patient; ID is the patient number (first 100000).
create table if not exists PatientTable (
    ID integer primary key not null,
    name text,
    phone text,
    sex integer,
    birthday text,
    bodyIndex integer,
    markMsg text,
    age integer
);

-- One row per saved training, listed by startTime.
create table if not exists TrainRecordTable (
    UUID text,
    ID integer,
    startTime text,
    startTimeStr text,
    trainTime integer,
    score integer,
    bodyPart text,
    trainMode text
);

-- One row per saved report, found by startTimeStr.
create table if not exists TrainReportTable (
    UUID text,
    ID integer,
    name text,
    sex integer,
    phone text,
    age integer,
    trainMode integer,
    bodyIndex integer,
    markMsg text,
    trainTime integer,
    leftBalance integer,
    rightBalance integer,
    upLimpLength real,
    downLimpLength real,
    activeTime integer,
    passiveTime integer,
    spasmTimes integer,
    maxResistance real,
    averangeResistance real,
    minResistance real,
    startTimeStr text,
    averageSpeed integer,
    maxSpeed integer
);

-- The last training parameters of each patient.
create table if not exists TrainParamTable (
    ID integer,
    trainLimp integer,
    trainMode integer,
    trainTime integer,
    trainResistance integer,
    trainSpeed integer,
    trainDirection integer,
    spasmProtect integer,
    spasmLevel integer,
    gameID integer
);

-- The stimulation boxes known to the console; only read.
create table if not exists BLEDeviceMsg (
    deviceNo integer,
    deviceMac text
);
