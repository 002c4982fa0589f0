-- The messages and texts of the bill files, the store exchange and the
-- export for the tax-invoice program; a number another area seeds keeps
-- its text.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2151, '导入业务单据失败，本次导入的单据已全部撤消。', 'LANG_MSG_MESSAGE2151'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2151);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2261, '请先标记要导出的单据。', 'LANG_MSG_MESSAGE2261'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2261);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2264, '业务单据导出成功！', 'LANG_MSG_MESSAGE2264'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2264);
INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) SELECT 1, 2265, '导出的单据张数：', 'LANG_MSG_MESSAGE2265'
    WHERE NOT EXISTS (SELECT 1 FROM B_Mesglb WHERE Version = 1 AND mesgno = 2265);

INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1128, '单据类型'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1128);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1460, '备注'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1460);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1478, '单据类型'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1478);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 1713, '摘要'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 1713);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2889, '航天金穗数据导出'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2889);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2892, '单据状态'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2892);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 2894, '导出业务单据'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 2894);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3110, '导入'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3110);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3169, '打开文件'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3169);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3387, '装入数据'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3387);
INSERT INTO B_Strlb (Version, stringno, strings) SELECT 1, 3388, '数据结存'
    WHERE NOT EXISTS (SELECT 1 FROM B_Strlb WHERE Version = 1 AND stringno = 3388);
