# The report templates, packed once into the build folder by QReport, are
# looked up in "Report-Modal" beside the running program:
#   ardvane_report_templates(<target>)
# copies them beside the target's executable whenever they change.
set(ARDVANE_REPORT_MODAL_DIR ${CMAKE_BINARY_DIR}/Report-Modal)

function(ardvane_report_templates target)
  add_custom_target(${target}_report_modal
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/Report-Modal
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${ARDVANE_REPORT_MODAL_DIR}/Report-Sonar.dot ${ARDVANE_REPORT_MODAL_DIR}/Report-Sonar_wps.dot
            $<TARGET_FILE_DIR:${target}>/Report-Modal
    DEPENDS report_templates
    COMMENT "Report templates beside ${target}")
  add_dependencies(${target} ${target}_report_modal)
endfunction()
